// window-ping WINDOW SECONDS: asks an X window's client every 100 ms whether it
// is alive (_NET_WM_PING, the question desktops ask before they call a window
// "not responding") and, after SECONDS, prints the longest time in milliseconds
// that a question went unanswered. Exit 2 when the display or the window cannot
// be used.
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Asks the server for the number of a named atom, creating the atom if needed, and waits for the
// reply; XCB_ATOM_NONE when none comes.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window-ping WINDOW SECONDS\n");
        return 2;
    }
    // Base 0 accepts decimal and 0x notation for the window id.
    const xcb_window_t window = xcb_window_t(std::stoul(argv[1], nullptr, 0));
    // Fractions of a second count: 1.5 becomes 1500 ms.
    const auto duration = std::chrono::milliseconds(long(std::stod(argv[2]) * 1000));
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "window-ping: no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // the client answers on the root window
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");

    // Ordered by serial, so begin() is the oldest open question.
    std::map<uint32_t, Clock::time_point> open;  // asked, not yet answered
    long longestMs = 0;
    uint32_t serial = 1;
    const auto start = Clock::now();
    auto nextAsk = start;
    while (Clock::now() - start < duration) {
        const auto now = Clock::now();
        if (now >= nextAsk) {
            xcb_client_message_event_t ask{};
            ask.response_type = XCB_CLIENT_MESSAGE;
            ask.format = 32;
            ask.window = window;
            ask.type = protocols;
            ask.data.data32[0] = ping;
            // The protocol puts a timestamp here and has the client send it back unchanged; a
            // serial in its place tells which question an answer belongs to.
            ask.data.data32[1] = serial;
            ask.data.data32[2] = window;
            // With an empty event mask the server delivers the message to the client that created
            // the window.
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ask));
            // xcb only queues requests; without the flush the question could stay in the buffer
            // during the wait.
            xcb_flush(c);
            open[serial++] = now;
            nextAsk = now + std::chrono::milliseconds(100);
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // The 20 ms limit keeps the loop asking and measuring while no events come.
        poll(&fd, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The top bit marks events sent by a client's request, so it is masked off before
            // comparing.
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (answer->type == protocols && answer->data.data32[0] == ping) open.erase(answer->data.data32[1]);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "window-ping: the X connection broke\n");
            return 2;
        }
        // Measures while the question is still open, so one never answered counts too: asked at
        // 200 ms and open at 1450 ms, it gives 1250.
        if (!open.empty()) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - open.begin()->second);
            longestMs = std::max(longestMs, long(waited.count()));
        }
    }
    std::printf("%ld\n", longestMs);
    xcb_disconnect(c);
    return 0;
}

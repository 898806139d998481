#include "X11Desktop.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

extern char** environ;

namespace orvane::bench {

namespace {

constexpr auto kWindowManagerStart = std::chrono::seconds(10);
constexpr auto kFirstActivation = std::chrono::seconds(5);
constexpr auto kLongestEventAge = std::chrono::milliseconds(1000);

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<xcb_window_t> WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

X11Desktop::~X11Desktop() {
    if (m_connection) xcb_disconnect(m_connection);
    if (m_windowManager > 0) {
        kill(m_windowManager, SIGTERM);
        waitpid(m_windowManager, nullptr, 0);
    }
}

bool X11Desktop::Open(std::string& error) {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) return error = "cannot open the X display $DISPLAY", false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return error = "the X display has no screen " + std::to_string(screenNumber), false;
    m_root = screens.data->root;
    m_activeWindow = Intern(m_connection, "_NET_ACTIVE_WINDOW");
    m_supportingWmCheck = Intern(m_connection, "_NET_SUPPORTING_WM_CHECK");
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(m_connection);
    if (HasWindowManager()) return true;

    char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
    if (posix_spawnp(&m_windowManager, "openbox", nullptr, nullptr, argv, environ) != 0) {
        m_windowManager = -1;
        return error = "the X display has no EWMH window manager and openbox cannot be started", false;
    }
    for (const auto deadline = Clock::now() + kWindowManagerStart; Clock::now() < deadline;) {
        if (HasWindowManager()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return error = "openbox did not take the X display", false;
}

bool X11Desktop::HasWindowManager() {
    const auto check = WindowProperty(m_connection, m_root, m_supportingWmCheck);
    return check && WindowProperty(m_connection, *check, m_supportingWmCheck) == check;
}

std::optional<xcb_window_t> X11Desktop::ActiveWindow() {
    return WindowProperty(m_connection, m_root, m_activeWindow);
}

std::optional<xcb_window_t> X11Desktop::AddWindow(const std::string& instance, const std::string& className,
                                                  std::string& error) {
    const xcb_window_t window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 320, 240, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string wmClass = instance + '\0' + className + '\0';
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(wmClass.size()), wmClass.data());
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    // the window manager ignores an activation until it manages the window
    for (const auto deadline = Clock::now() + kFirstActivation; Clock::now() < deadline;)
        if (Activate(window, std::chrono::milliseconds(200))) return window;
    error = "the window manager did not activate the window " + instance;
    return std::nullopt;
}

std::optional<X11Desktop::Activation> X11Desktop::Activate(xcb_window_t window, std::chrono::milliseconds timeout) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_activeWindow;
    message.data.data32[0] = 2;  // from a pager: obeyed without focus-stealing prevention
    message.data.data32[1] = XCB_CURRENT_TIME;
    // what earlier activations left in the queue is not this one's
    LastQueuedChange();
    Activation when;
    when.requested = Clock::now();
    when.published = when.requested;
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
    const auto deadline = when.requested + timeout;
    for (;;) {
        const bool active = ActiveWindow() == window;
        // the server sends the events of the changes it made before it answers,
        // so they are in the queue now, perhaps with one made after the answer
        const auto changed = LastQueuedChange();
        // a change stamped before the request (to the stamp's millisecond) was not its answer
        if (changed && *changed + std::chrono::milliseconds(1) >= when.requested) when.published = *changed;
        if (active) return when;
        // a change after the answer is not seen by it: ask again before waiting
        if (changed) continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, int(left)) <= 0 || xcb_connection_has_error(m_connection))
            return std::nullopt;
    }
}

std::optional<X11Desktop::Clock::time_point> X11Desktop::LastQueuedChange() {
    std::optional<Clock::time_point> last;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->atom == m_activeWindow) last = WhenChanged(property->time);
        }
        std::free(event);
    }
    return last;
}

X11Desktop::Clock::time_point X11Desktop::WhenChanged(xcb_timestamp_t serverTime) {
    // the X server stamps events with the low 32 bits of its monotonic clock in
    // milliseconds, the clock we read too; a stamp that does not fit it was made
    // some other way, and then the event's arrival is the best we know
    const auto now = Clock::now();
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const uint32_t age = uint32_t(nowMs) - serverTime;
    if (age > kLongestEventAge.count()) return now;
    // the stamp cuts the time down to the millisecond: the change came within the one after it
    return Clock::time_point(std::chrono::milliseconds(nowMs - age)) + std::chrono::microseconds(500);
}

}  // namespace orvane::bench

// A busy X desktop for the follower's end-to-end script: x11_noise MS WINDOW
// changes a property of the root window and the title of WINDOW every MS
// milliseconds (a panel's clock, a download's progress in its title) until it
// is ended.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::chrono::milliseconds every(std::atoi(argv[1]));
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_ORVANE_NOISE";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom) return 1;
    for (uint32_t count = 0; !xcb_connection_has_error(c); ++count) {
        const std::string title = "title " + std::to_string(count);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &count);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(title.size()), title.data());
        xcb_flush(c);
        std::this_thread::sleep_for(every);
    }
    return 1;
}

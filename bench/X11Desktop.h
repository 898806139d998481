// The X desktop of the follower's benchmark: the display's EWMH window manager
// (openbox is started when the display has none) and client windows of our own,
// activated the way a pager or `xdotool windowactivate` does it.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>

namespace orvane::bench {

class X11Desktop {
public:
    using Clock = std::chrono::steady_clock;

    // When a focus change was asked for and when the window manager had published it.
    struct Activation {
        Clock::time_point requested;
        Clock::time_point published;
    };

    X11Desktop() = default;
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Connects to $DISPLAY and makes sure an EWMH window manager runs there.
    bool Open(std::string& error);
    // A mapped window whose WM_CLASS is `instance` and `className`, managed and active.
    std::optional<xcb_window_t> AddWindow(const std::string& instance, const std::string& className,
                                          std::string& error);
    // Sends _NET_ACTIVE_WINDOW for `window` to the root window and waits until the
    // window manager sets the root's _NET_ACTIVE_WINDOW to it; `published` is when
    // the window manager changed the property, by the X server's stamp on the event.
    std::optional<Activation> Activate(xcb_window_t window, std::chrono::milliseconds timeout);

private:
    bool HasWindowManager();
    std::optional<xcb_window_t> ActiveWindow();
    // Empties the event queue: when the last PropertyNotify of the root's
    // _NET_ACTIVE_WINDOW in it says the property changed, if there was one.
    std::optional<Clock::time_point> LastQueuedChange();
    // The moment of a change that the X server stamped `serverTime`.
    static Clock::time_point WhenChanged(xcb_timestamp_t serverTime);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_supportingWmCheck = XCB_ATOM_NONE;
    pid_t m_windowManager = -1;
};

}  // namespace orvane::bench

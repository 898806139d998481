// The X desktop of the follower's benchmark: the display's EWMH window manager
// (openbox is started when the display has none) and client windows of our own,
// activated the way a pager or `xdotool windowactivate` does it.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "BenchDesktop.h"

namespace orvane::bench {

class X11Desktop : public BenchDesktop {
public:
    X11Desktop() = default;
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Connects to $DISPLAY, makes sure an EWMH window manager runs there and
    // adds a window whose WM_CLASS instance is each of `ids`.
    bool Open(const std::vector<std::string>& ids, std::string& error) override;
    // Sends _NET_ACTIVE_WINDOW for the application's window to the root window
    // and waits until the window manager sets the root's _NET_ACTIVE_WINDOW to
    // it; `published` is when the window manager changed the property, by the X
    // server's stamp on the event.
    std::optional<Activation> Activate(int application) override;
    // The follower is to see this display, not a Wayland one the benchmark runs in.
    void PrepareFollowerEnvironment() override;

private:
    bool Connect(std::string& error);
    // A mapped window whose WM_CLASS is `instance` and `className`, managed and active.
    std::optional<xcb_window_t> AddWindow(const std::string& instance, const std::string& className,
                                          std::string& error);
    std::optional<Activation> ActivateWindow(xcb_window_t window, std::chrono::milliseconds timeout);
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
    std::vector<xcb_window_t> m_windows;
};

}  // namespace orvane::bench

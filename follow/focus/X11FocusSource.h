// The focus on an X display, as its EWMH window manager publishes it: the
// root window's _NET_ACTIVE_WINDOW, watched through PropertyNotify, and the
// WM_CLASS of that window. Under a Wayland desktop the X display of XWayland
// shows the X clients (most games) the same way.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "FocusProblem.h"
#include "XcbRootFocusSource.h"

namespace orvane {

class X11FocusSource : public XcbRootFocusSource {
public:
    // Connects to `display` (DISPLAY when empty) and checks that an EWMH window
    // manager runs and publishes the active window; none with `problem` saying
    // what is missing.
    static std::unique_ptr<X11FocusSource> Open(const std::string& display, FocusProblem& problem);

    const char* Kind() const override { return "X11"; }
    // The focused window's _NET_WM_PID.
    std::optional<int> FocusedProcess() const override { return m_process; }

private:
    struct Atoms {
        xcb_atom_t activeWindow;
        xcb_atom_t supportingWmCheck;
        xcb_atom_t supported;
        xcb_atom_t pid;
    };

    X11FocusSource(xcb_connection_t* connection, xcb_window_t root, Atoms atoms);
    // An empty text when the window manager passes the check; else what is missing.
    FocusProblem MissingWindowManager();
    bool Names(xcb_atom_t property) const override;
    void ReadFocused() override;

    Atoms m_atoms;
    std::optional<int> m_process;
};

}  // namespace orvane

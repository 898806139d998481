// The focus inside gamescope (Steam Deck's Game Mode, `gamescope -- game`),
// whose compositor publishes it on the root window of its Xwayland rather than
// through _NET_ACTIVE_WINDOW (listed as supported, but set only by later
// releases): in Steam mode GAMESCOPE_FOCUSED_APP_GFX, the Steam app on screen,
// else GAMESCOPE_FOCUSED_WINDOW. The app on screen rather than the one with
// the input focus: Steam's overlay over a game takes the input, and the game
// keeps its profile under it.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "FocusProblem.h"
#include "XcbRootFocusSource.h"

namespace orvane {

// For messages and the follower's FocusSource property.
inline constexpr const char* kGamescopeSourceName = "gamescope: GAMESCOPE_FOCUSED_APP_GFX";

class GamescopeFocusSource : public XcbRootFocusSource {
public:
    // Connects to `display` (DISPLAY when empty) and checks that gamescope's
    // compositor runs there: the root's _NET_SUPPORTING_WM_CHECK window names
    // itself "steamcompmgr". None with `problem` saying what is there instead.
    static std::unique_ptr<GamescopeFocusSource> Open(const std::string& display, FocusProblem& problem);

    const char* Kind() const override { return "gamescope"; }

private:
    struct Atoms {
        xcb_atom_t supportingWmCheck, wmName, focusedWindow, focusedApp, focusedAppOnScreen, focusableWindows,
            steamGame;
    };

    GamescopeFocusSource(xcb_connection_t* connection, xcb_window_t root, Atoms atoms);
    // The window manager's name; none without a check window.
    std::optional<std::string> WindowManagerName();
    bool Names(xcb_atom_t property) const override;
    void ReadFocused() override;
    // The window that shows `app`: the focused one when its STEAM_GAME is the
    // app, else the first of GAMESCOPE_FOCUSABLE_WINDOWS that is the app's,
    // else the focused one when GAMESCOPE_FOCUSED_APP is the app.
    xcb_window_t WindowOf(uint32_t app, xcb_window_t focused);

    Atoms m_atoms;
};

}  // namespace orvane

/*
 * Reads the focus from the properties that gamescope's compositor keeps on the root window of its
 * X display. Open() connects, looks up the atoms and checks the window manager's name before it
 * starts to watch the root. ReadFocused() takes the app on screen, has WindowOf() find a window of
 * that app, and joins the app's id and the window's class in m_focused. The properties are read
 * one at a time and may be of different moments, so a window is matched to its app before its
 * class is used.
 */
#include "GamescopeFocusSource.h"

#include "GamescopeAppIds.h"
#include "XcbProperties.h"

namespace orvane {

namespace {

constexpr uint32_t kLongestName = 256;
// GAMESCOPE_FOCUSABLE_WINDOWS holds a (window, app id, pid) triple per window
constexpr uint32_t kMostFocusableWords = 3 * 1024;

}  // namespace

std::unique_ptr<GamescopeFocusSource> GamescopeFocusSource::Open(const std::string& display,
                                                                 FocusProblem& problem) {
    const auto opened = ConnectXcbDisplay(display, problem.text);
    if (!opened) {
        problem.lack = FocusLack::DisplayUnreachable;
        return nullptr;
    }
    xcb_connection_t* c = opened->connection;
    // The values fill Atoms by position, so their order must follow its members; a swap would
    // still compile.
    const Atoms atoms{InternAtom(c, "_NET_SUPPORTING_WM_CHECK"),
                      InternAtom(c, "_NET_WM_NAME"),
                      InternAtom(c, "GAMESCOPE_FOCUSED_WINDOW"),
                      InternAtom(c, "GAMESCOPE_FOCUSED_APP"),
                      InternAtom(c, "GAMESCOPE_FOCUSED_APP_GFX"),
                      InternAtom(c, "GAMESCOPE_FOCUSABLE_WINDOWS"),
                      InternAtom(c, "STEAM_GAME")};
    std::unique_ptr<GamescopeFocusSource> source(new GamescopeFocusSource(c, opened->root, atoms));
    const auto name = source->WindowManagerName();
    // A missing name compares unequal too, so a display without a window manager is turned away
    // here as well.
    if (name != "steamcompmgr") {
        problem = {FocusLack::NotGamescope, "the X display " + opened->name + " is not gamescope's (" +
                                                (name ? "its window manager names itself \"" + *name + "\""
                                                      : "it has no EWMH window manager") +
                                                ")"};
        return nullptr;
    }
    // gamescope rewrites the root's properties at each of its rechecks
    source->WatchRoot();
    return source;
}

GamescopeFocusSource::GamescopeFocusSource(xcb_connection_t* connection, xcb_window_t root, Atoms atoms)
    : XcbRootFocusSource(connection, root), m_atoms(atoms) {}

// None means the root names no check window; an empty string means there is one, but without a
// readable name. Open() words its message by this difference.
std::optional<std::string> GamescopeFocusSource::WindowManagerName() {
    const auto check = WindowProperty(m_connection, m_root, m_atoms.supportingWmCheck);
    if (!check) return std::nullopt;
    if (auto name = TextProperty(m_connection, *check, m_atoms.wmName, kLongestName)) return name;
    if (auto name = TextProperty(m_connection, *check, XCB_ATOM_WM_NAME, kLongestName)) return name;
    return std::string();
}

bool GamescopeFocusSource::Names(xcb_atom_t property) const {
    // Without the first test, XCB_ATOM_NONE would match an atom that is itself NONE. STEAM_GAME is
    // left out because it is read from windows, not from the root.
    return property != XCB_ATOM_NONE &&
           (property == m_atoms.focusedWindow || property == m_atoms.focusedApp ||
            property == m_atoms.focusedAppOnScreen || property == m_atoms.focusableWindows);
}

void GamescopeFocusSource::ReadFocused() {
    const auto focusedWords = Words(m_connection, m_root, m_atoms.focusedWindow, 1);
    const xcb_window_t focused = focusedWords.empty() ? xcb_window_t(XCB_WINDOW_NONE) : focusedWords.front();
    // unset without an app, and outside Steam mode
    const auto onScreen = Words(m_connection, m_root, m_atoms.focusedAppOnScreen, 1);
    const uint32_t app = onScreen.empty() ? 0 : onScreen.front();
    const xcb_window_t window = app ? WindowOf(app, focused) : focused;
    // An app without a window still gets its id: 570 gives "steam_app_570" alone. With neither app
    // nor window the ids are empty.
    m_focused = GamescopeAppIds(app, window != XCB_WINDOW_NONE ? ClassOf(m_connection, window) : FocusIds{});
}

// Gives XCB_WINDOW_NONE rather than a window not matched to `app`, so that one app's id is not
// joined with another's class.
xcb_window_t GamescopeFocusSource::WindowOf(uint32_t app, xcb_window_t focused) {
    // the window's own STEAM_GAME first: gamescope writes the root's properties
    // one by one, so GAMESCOPE_FOCUSED_APP may still be the last app's
    if (focused != XCB_WINDOW_NONE) {
        const auto steamGame = Words(m_connection, focused, m_atoms.steamGame, 1);
        if (!steamGame.empty() && steamGame.front() == app) return focused;
    }
    const auto focusable = Words(m_connection, m_root, m_atoms.focusableWindows, kMostFocusableWords);
    // For the words w1, 570, p1, w2, 769, p2 and app 769, the loop tests the words at 1 and 4 and
    // returns w2. The bound looks one word ahead, so a list cut off within a triple is not read
    // past its end.
    for (size_t at = 0; at + 1 < focusable.size(); at += 3)
        if (focusable[at + 1] == app) return focusable[at];
    const auto focusedApp = Words(m_connection, m_root, m_atoms.focusedApp, 1);
    // The last resort: the focused window counts only if the root names the same app for it.
    return !focusedApp.empty() && focusedApp.front() == app ? focused : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace orvane

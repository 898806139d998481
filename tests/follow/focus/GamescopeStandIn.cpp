// A stand-in for gamescope's compositor, for the end-to-end scripts: on the X
// display DISPLAY it publishes what gamescope publishes on its Xwayland's root
// window, a _NET_SUPPORTING_WM_CHECK window named "steamcompmgr" and the
// GAMESCOPE_* properties, and moves the focus as told on standard input, one
// command a line, answering each with "done N" (N counting the commands):
//
//   steam APP [INSTANCE [CLASS]]  Steam mode: APP's window has the input focus and is on
//                       screen (its WM_CLASS INSTANCE and CLASS, by default
//                       steam_app_APP, or steam for 769)
//   overlay             Steam's overlay (769) takes the input over the app on screen
//   none                Steam mode with no app
//   window INSTANCE CLASS  not in Steam mode: a window of that WM_CLASS has the focus
//   recheck N           writes every property again N times, unchanged
//
//   gamescope_standin 3.11|3.16 [OUTER_DISPLAY [no-pid]]
//
// 3.11 lists _NET_ACTIVE_WINDOW as supported but never sets it; 3.16 (3.16.25
// and later) sets it too. With OUTER_DISPLAY it is a gamescope started on that
// desktop: one window of class "gamescope" there, with its _NET_WM_PID, and a
// child process given DISPLAY and GAMESCOPE_WAYLAND_DISPLAY, as gamescope
// gives its game; with no-pid its window does not say its process, as the
// desktops that do not tell it.
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kSteam = 769;

struct Display {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;

    explicit Display(const char* name) {
        c = xcb_connect(name, nullptr);
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "cannot open the X display %s\n", name ? name : "");
            std::exit(1);
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    ~Display() { xcb_disconnect(c); }
    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }
    xcb_window_t Window(bool mapped) const {
        const xcb_window_t window = xcb_generate_id(c);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (mapped) xcb_map_window(c, window);
        return window;
    }
    void Words(xcb_window_t window, const char* property, xcb_atom_t type,
               const std::vector<uint32_t>& words) const {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(property), type, 32,
                            uint32_t(words.size()), words.data());
    }
    void Text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& text) const {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(text.size()),
                            text.data());
    }
    void Class(xcb_window_t window, const std::string& instance, const std::string& klass) const {
        Text(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, instance + '\0' + klass + '\0');
    }
    void Delete(const char* property) const { xcb_delete_property(c, root, Atom(property)); }
};

class StandIn {
public:
    StandIn(const Display& display, bool setsActiveWindow) : m_d(display), m_setsActive(setsActiveWindow) {
        const xcb_window_t check = m_d.Window(false);
        m_d.Words(check, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
        m_d.Text(check, m_d.Atom("_NET_WM_NAME"), m_d.Atom("UTF8_STRING"), "steamcompmgr");
        m_d.Words(m_d.root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
        m_d.Words(m_d.root, "_NET_SUPPORTED", XCB_ATOM_ATOM,
                  {m_d.Atom("_NET_ACTIVE_WINDOW"), m_d.Atom("_NET_WM_STATE")});
        m_steamWindow = WindowOf(kSteam, "steam", "steam");
        Publish();
    }

    void Steam(uint32_t app, const std::string& instance, const std::string& klass) {
        m_steamMode = true;
        m_onScreen = m_inputApp = app;
        m_focused = WindowOf(app, instance, klass);
        Publish();
    }
    void Overlay() {
        m_inputApp = kSteam;
        m_focused = m_steamWindow;
        // gamescope writes one property after another: a reader may come
        // between the focused window and the app it belongs to
        m_d.Words(m_d.root, "GAMESCOPE_FOCUSED_WINDOW", XCB_ATOM_CARDINAL, {m_focused});
        xcb_flush(m_d.c);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Publish();
    }
    void None() {
        m_steamMode = true;
        m_onScreen = m_inputApp = 0;
        m_focused = 0;
        Publish();
    }
    void PlainWindow(const std::string& instance, const std::string& klass) {
        m_steamMode = false;
        m_onScreen = m_inputApp = 0;
        m_focused = WindowOf(0, instance, klass);
        Publish();
    }
    // gamescope writes its properties again at each of its rechecks
    void Publish() {
        m_d.Words(m_d.root, "GAMESCOPE_FOCUSED_WINDOW", XCB_ATOM_CARDINAL, {m_focused});
        if (m_setsActive) m_d.Words(m_d.root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {m_focused});
        if (m_steamMode) {
            std::vector<uint32_t> apps, windows;
            for (const auto& [window, app] : m_apps) {
                if (!app) continue;
                apps.push_back(app);
                windows.insert(windows.end(), {window, app, uint32_t(getpid())});
            }
            m_d.Words(m_d.root, "GAMESCOPE_FOCUSABLE_APPS", XCB_ATOM_CARDINAL, apps);
            m_d.Words(m_d.root, "GAMESCOPE_FOCUSABLE_WINDOWS", XCB_ATOM_CARDINAL, windows);
        } else {
            m_d.Delete("GAMESCOPE_FOCUSABLE_APPS");
            m_d.Delete("GAMESCOPE_FOCUSABLE_WINDOWS");
        }
        if (m_steamMode && m_inputApp) {
            m_d.Words(m_d.root, "GAMESCOPE_FOCUSED_APP", XCB_ATOM_CARDINAL, {m_inputApp});
            m_d.Words(m_d.root, "GAMESCOPE_FOCUSED_APP_GFX", XCB_ATOM_CARDINAL, {m_onScreen});
        } else {
            m_d.Delete("GAMESCOPE_FOCUSED_APP");
            m_d.Delete("GAMESCOPE_FOCUSED_APP_GFX");
        }
        xcb_flush(m_d.c);
    }

private:
    xcb_window_t WindowOf(uint32_t app, const std::string& instance, const std::string& klass) {
        const std::string key = std::to_string(app) + ' ' + instance + ' ' + klass;
        auto found = m_windows.find(key);
        if (found != m_windows.end()) return found->second;
        const xcb_window_t window = m_d.Window(true);
        m_d.Class(window, instance, klass);
        if (app) m_d.Words(window, "STEAM_GAME", XCB_ATOM_CARDINAL, {app});
        m_apps.push_back({window, app});
        return m_windows[key] = window;
    }

    const Display& m_d;
    bool m_setsActive;
    bool m_steamMode = true;
    uint32_t m_onScreen = 0, m_inputApp = 0;
    xcb_window_t m_focused = 0, m_steamWindow = 0;
    std::map<std::string, xcb_window_t> m_windows;
    std::vector<std::pair<xcb_window_t, uint32_t>> m_apps;
};

// gamescope's window on the desktop, and the game it started.
void StartNested(const char* outer, bool tellsProcess) {
    static const Display desktop(outer);
    const xcb_window_t window = desktop.Window(true);
    desktop.Class(window, "gamescope", "gamescope");
    desktop.Text(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "gamescope");
    if (tellsProcess) desktop.Words(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {uint32_t(getpid())});
    // WM_HINTS: it takes the keyboard focus
    desktop.Words(window, "WM_HINTS", desktop.Atom("WM_HINTS"), {1, 1, 0, 0, 0, 0, 0, 0, 0});
    xcb_flush(desktop.c);
    if (fork() == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("GAMESCOPE_WAYLAND_DISPLAY", "gamescope-0", 1);
        setenv("XDG_CURRENT_DESKTOP", "gamescope", 1);
        execlp("sleep", "sleep", "infinity", static_cast<char*>(nullptr));
        _exit(127);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "3.11") != 0 && std::strcmp(argv[1], "3.16") != 0)) return 2;
    const Display display(nullptr);
    StandIn standIn(display, std::strcmp(argv[1], "3.16") == 0);
    if (argc > 2) StartNested(argv[2], !(argc > 3 && std::strcmp(argv[3], "no-pid") == 0));
    std::string line;
    for (int count = 1; std::getline(std::cin, line); ++count) {
        std::istringstream words(line);
        std::string command, first, second;
        words >> command >> first >> second;
        if (command == "steam") {
            const uint32_t app = uint32_t(std::stoul(first));
            std::string instance = second.empty() ? (app == kSteam ? "steam" : "steam_app_" + first) : second;
            std::string klass;
            words >> klass;
            standIn.Steam(app, instance, klass.empty() ? instance : klass);
        } else if (command == "overlay") {
            standIn.Overlay();
        } else if (command == "none") {
            standIn.None();
        } else if (command == "window") {
            standIn.PlainWindow(first, second);
        } else if (command == "recheck") {
            for (int i = std::atoi(first.c_str()); i > 0; --i) standIn.Publish();
        } else {
            std::fprintf(stderr, "unknown command: %s\n", line.c_str());
            return 2;
        }
        if (xcb_connection_has_error(display.c)) return 1;
        std::printf("done %d\n", count);
        std::fflush(stdout);
    }
    return 0;
}

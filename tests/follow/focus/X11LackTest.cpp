// What an X display lacks for the focus, told by its kind, on the test's own
// X server (xvfb-run): the root window's EWMH properties are set by hand as a
// window manager would set them, or would fail to.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <cstring>
#include <vector>

#include "FocusSourceChoice.h"

using namespace orvane;

namespace {

class X11Root {
public:
    X11Root() : m_c(xcb_connect(nullptr, nullptr)) {
        if (!xcb_connection_has_error(m_c)) m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~X11Root() {
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
            xcb_delete_property(m_c, m_root, Atom(name));
        Sync();
        xcb_disconnect(m_c);
    }
    bool Connected() const { return m_root != XCB_WINDOW_NONE; }

    // The root names itself as the window manager's check window, as a window
    // manager's own window names itself.
    void CheckWindowIsRoot() {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, Atom("_NET_SUPPORTING_WM_CHECK"),
                            XCB_ATOM_WINDOW, 32, 1, &m_root);
        Sync();
    }
    void Supports(const std::vector<const char*>& names) {
        std::vector<xcb_atom_t> atoms;
        for (const char* name : names) atoms.push_back(Atom(name));
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
        Sync();
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    // every request so far has reached the server
    void Sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

TEST(X11Lack, EachMissingPieceIsToldByItsKind) {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    unsetenv("WAYLAND_DISPLAY");
    const struct {
        const char* what;
        const char* desktop;  // XDG_CURRENT_DESKTOP
        bool check;           // a window manager's check window
        std::vector<const char*> supported;
        FocusLack lack;  // Other: the source opens
    } cases[] = {
        {"no window manager", nullptr, false, {}, FocusLack::NoWindowManager},
        {"one that publishes nothing", nullptr, true, {}, FocusLack::NoActiveWindow},
        {"one that publishes other things",
         nullptr,
         true,
         {"_NET_WM_NAME", "_NET_CLIENT_LIST"},
         FocusLack::NoActiveWindow},
        {"one that publishes the active window", nullptr, true, {"_NET_ACTIVE_WINDOW"}, FocusLack::Other},
        {"a gamescope session on another window manager's display",
         "gamescope",
         true,
         {"_NET_ACTIVE_WINDOW"},
         FocusLack::NotGamescope},
    };
    for (const auto& c : cases) {
        X11Root root;
        ASSERT_TRUE(root.Connected());
        if (c.check) root.CheckWindowIsRoot();
        if (!c.supported.empty()) root.Supports(c.supported);
        c.desktop ? setenv("XDG_CURRENT_DESKTOP", c.desktop, 1) : unsetenv("XDG_CURRENT_DESKTOP");
        FocusProblem problem;
        FocusSourceKind kind{};
        const bool opened = OpenFocusSource({}, kind, problem) != nullptr;
        EXPECT_EQ(opened ? FocusLack::Other : problem.lack, c.lack) << c.what << ": " << problem.text;
    }
    unsetenv("XDG_CURRENT_DESKTOP");
}

}  // namespace

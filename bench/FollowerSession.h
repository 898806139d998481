// orvanectl follow on an X display with an EWMH window manager and two windows
// of our own whose rules choose profiles 2 and 3, so that every focus change
// between them makes one SetActiveProfile report (FollowerProcess); or, for
// the profile library, library profiles kept from profiles 2 and 3, which
// the follower puts into the library slots before it selects one.
#pragma once

#include <optional>
#include <string>

#include "FollowerProcess.h"
#include "X11Desktop.h"

namespace orvane::bench {

// The follower process with its desktop and mouse.
// The rules' values: profiles 2 and 3, or library profiles with `librarySlots`.
struct SessionRules {
    bool library = false;
    std::string librarySlots = "5";
};

class FollowerSession {
public:
    explicit FollowerSession(SessionRules rules = {})
        : m_rules(std::move(rules)), m_follower("orvane-follow-bench") {}
    FollowerSession(const FollowerSession&) = delete;
    FollowerSession& operator=(const FollowerSession&) = delete;

    // Everything up to the follower's first switch, for the window active at its start.
    bool Start(std::string& error);
    // The next SetActiveProfile report after those already seen.
    std::optional<Switch> AwaitSwitch() { return m_follower.AwaitSwitch(); }
    // Moves the focus to application 0 or 1.
    std::optional<X11Desktop::Activation> Activate(int application);
    // The profile the rules give application 0 or 1.
    static int ProfileOf(int application);
    xcb_window_t Window(int application) const { return m_windows[application]; }
    pid_t Pid() const { return m_follower.Pid(); }
    // What the follower wrote on stderr, to explain a failure.
    std::string Complaints() const { return m_follower.Complaints(); }

private:
    // the desktop goes after the follower, which would otherwise see its display leave
    SessionRules m_rules;
    X11Desktop m_desktop;
    xcb_window_t m_windows[2] = {};
    FollowerProcess m_follower;
};

}  // namespace orvane::bench

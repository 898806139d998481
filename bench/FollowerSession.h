// orvanectl follow as a desktop runs it, for the follower's benchmark: the
// program folder's orvanectl, started in a copy of that folder that holds the
// rules, against a virtual mouse served by this process (its report log gives
// each report's arrival on this process's clock), on a desktop (an X display
// with an EWMH window manager, GNOME Shell) with two windows of our own whose
// rules choose profiles 2 and 3, so that every focus change between them makes
// one SetActiveProfile report.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "BenchDesktop.h"
#include "ServedMouse.h"

namespace orvane::bench {

// A SetActiveProfile report that reached the mouse.
struct Switch {
    std::chrono::steady_clock::time_point arrival;
    int profile = 0;
};

// The follower process with its desktop and mouse.
class FollowerSession {
public:
    explicit FollowerSession(std::unique_ptr<BenchDesktop> desktop)
        : m_mouse("orvane-follow-bench"), m_desktop(std::move(desktop)) {}
    ~FollowerSession();
    FollowerSession(const FollowerSession&) = delete;
    FollowerSession& operator=(const FollowerSession&) = delete;

    // Everything up to the follower's first switch, for the window active at its start.
    bool Start(std::string& error);
    // The next SetActiveProfile report after those already seen.
    std::optional<Switch> AwaitSwitch();
    // Moves the focus to application 0 or 1.
    std::optional<BenchDesktop::Activation> Activate(int application);
    // The profile the rules give application 0 or 1.
    static int ProfileOf(int application);
    pid_t Pid() const { return m_follower; }
    // What the follower wrote on stderr, to explain a failure.
    std::string Complaints() const;

private:
    bool SpawnFollower(const std::filesystem::path& program, std::string& error);

    test::ServedMouse m_mouse;
    std::unique_ptr<BenchDesktop> m_desktop;
    pid_t m_follower = -1;
    size_t m_seenReports = 0;
};

}  // namespace orvane::bench

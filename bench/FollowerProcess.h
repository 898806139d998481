// orvanectl follow as a desktop runs it, for the follower's benchmarks: the
// program folder's orvanectl, started in a copy of that folder that holds the
// rules, against a virtual mouse served by this process (its report log gives
// each report's arrival on this process's clock).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ServedMouse.h"

namespace orvane::bench {

// A SetActiveProfile report that reached the mouse.
struct Switch {
    std::chrono::steady_clock::time_point arrival;
    int profile = 0;
};

class FollowerProcess {
public:
    explicit FollowerProcess(const std::string& name) : m_mouse(name) {}
    ~FollowerProcess();
    FollowerProcess(const FollowerProcess&) = delete;
    FollowerProcess& operator=(const FollowerProcess&) = delete;

    // Serves the mouse, writes `rules` (pattern, profile) and starts the
    // follower in this process's environment.
    bool Start(const std::vector<std::pair<std::string, int>>& rules, std::string& error);
    // The next SetActiveProfile report after those already seen.
    std::optional<Switch> AwaitSwitch();
    pid_t Pid() const { return m_follower; }
    // What the follower wrote on stderr, to explain a failure.
    std::string Complaints() const;
    const std::filesystem::path& Folder() const { return m_mouse.folder; }

private:
    bool Spawn(const std::filesystem::path& program, std::string& error);

    test::ServedMouse m_mouse;
    pid_t m_follower = -1;
    size_t m_seenReports = 0;
};

}  // namespace orvane::bench

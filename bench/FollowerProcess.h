// orvanectl follow as a desktop runs it, for the follower's benchmarks: the
// program folder's orvanectl, started in a copy of that folder that holds the
// rules, against a virtual mouse served by this process (its report log gives
// each report's arrival on this process's clock).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ServedMouse.h"

namespace orvane::bench {

// A SetActiveProfile report that reached the mouse, and what came before it
// since the previous one.
struct Switch {
    std::chrono::steady_clock::time_point arrival;
    int profile = 0;
    int pagesWritten = 0;  // pages whose first segment was sent
    int pausesMs = 0;      // the protocol's pauses between those reports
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
    // The same with the rules' values as Follow.ini writes them (a profile or
    // a library profile's name), after `prepare` had the program folder's copy.
    bool Start(const std::vector<std::pair<std::string, std::string>>& rules,
               const std::function<bool(const std::filesystem::path& program, std::string& error)>& prepare,
               std::string& error);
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
    size_t m_switchEnded = 0;  // the first report after the last switch
    Switch m_pending;          // pages and pauses since then
};

}  // namespace orvane::bench

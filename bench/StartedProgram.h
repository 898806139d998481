// A program the benchmarks start beside the one they measure (a
// StatusNotifier watcher or host, the tray), in this process's environment,
// ended with the object.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvane::bench {

class StartedProgram {
public:
    // `command`'s first word is a path, or a name looked up in PATH; Pid() is
    // -1 when it could not be started.
    explicit StartedProgram(const std::vector<std::string>& command);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    pid_t Pid() const { return m_pid; }
    // Whether it ended already.
    bool Ended() const;

private:
    pid_t m_pid = -1;
    mutable bool m_reaped = false;  // by Ended(): its id may be another's now
};

}  // namespace orvane::bench

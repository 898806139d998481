// Another program that holds something (the mouse, a file's turn) until the test
// ends it, as a program that hangs would.
#pragma once

#include <sys/types.h>

#include <functional>

namespace orvane::test {

class HoldingProcess {
public:
    // Forks a child that runs `take` and, when it returns true, holds on until
    // killed; returns once the child has said whether it holds.
    explicit HoldingProcess(const std::function<bool()>& take);
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;
    // Ends the child, as End.
    ~HoldingProcess();

    bool Holds() const { return m_holds; }
    pid_t Pid() const { return m_pid; }
    // Kills the child and waits for it: what it held is let go.
    void End();

private:
    pid_t m_pid = -1;
    bool m_holds = false;
};

}  // namespace orvane::test

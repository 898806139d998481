/*
 * Forks a child that takes something, reports it with one byte through a pipe and sleeps until it
 * is killed.
 */
#include "HoldingProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace orvane::test {

HoldingProcess::HoldingProcess(const std::function<bool()>& take) {
    int said[2];
    if (pipe(said) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        close(said[0]);
        if (!take() || write(said[1], "h", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    // With this end open, the read would wait forever on a child that exits without writing.
    close(said[1]);
    char byte = 0;
    m_holds = m_pid > 0 && read(said[0], &byte, 1) == 1;
    close(said[0]);
}

HoldingProcess::~HoldingProcess() { End(); }

void HoldingProcess::End() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace orvane::test

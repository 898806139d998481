/*
 * Spawns a program found through PATH, polls whether it has ended, and on destruction terminates
 * and reaps it unless it was already reaped.
 */
#include "StartedProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orvane::bench {

StartedProgram::StartedProgram(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) m_pid = -1;
}

StartedProgram::~StartedProgram() {
    if (m_pid <= 0 || m_reaped) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

bool StartedProgram::Ended() const {
    // WNOHANG gives 0 while the program still runs; any other result counts as ended.
    if (m_pid > 0 && !m_reaped) m_reaped = waitpid(m_pid, nullptr, WNOHANG) != 0;
    return m_pid <= 0 || m_reaped;
}

}  // namespace orvane::bench

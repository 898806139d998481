#include "PrivateBusDaemon.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane::test {

PrivateBusDaemon::PrivateBusDaemon() {
    // the daemon says where it listens and who it is, then goes to the background
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!daemon) return;
    char line[512] = {};
    if (std::fgets(line, sizeof line, daemon)) m_address.assign(line, std::strcspn(line, "\n"));
    if (std::fgets(line, sizeof line, daemon)) m_pid = pid_t(std::atoi(line));
    pclose(daemon);
}

PrivateBusDaemon::~PrivateBusDaemon() {
    if (m_pid > 0) kill(m_pid, SIGTERM);
}

}  // namespace orvane::test

// A session bus of the test's own: a dbus-daemon on a private address, ended
// with this object, so a test's peers meet nobody else's.
#pragma once

#include <sys/types.h>

#include <string>

namespace orvane::test {

class PrivateBusDaemon {
public:
    PrivateBusDaemon();
    ~PrivateBusDaemon();
    PrivateBusDaemon(const PrivateBusDaemon&) = delete;
    PrivateBusDaemon& operator=(const PrivateBusDaemon&) = delete;

    // The address to connect to; empty when the daemon did not start.
    const std::string& Address() const { return m_address; }
    bool Running() const { return !m_address.empty() && m_pid > 0; }

private:
    std::string m_address;
    pid_t m_pid = 0;
};

}  // namespace orvane::test

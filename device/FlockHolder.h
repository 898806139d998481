// Who holds an flock, as the kernel tells every process in /proc/locks.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace orvane {

// The process that holds an flock on the file `fd` is open on; none when no
// process does or /proc/locks cannot be read. `locks` is the kernel's list
// unless a test names another.
std::optional<pid_t> FlockHolder(int fd, const std::string& locks = "/proc/locks");

// The name the kernel gives process `pid` (its comm), for a holder that left
// no name of its own; empty when it cannot be read.
std::string ProcessName(pid_t pid);

}  // namespace orvane

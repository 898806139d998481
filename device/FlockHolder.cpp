/*
 * Finds the process holding an flock by matching the file's device and inode against the kernel's
 * lock list, and looks up a process's name. Both answers are snapshots: the holder may let go or
 * exit before the caller uses them.
 */
#include "FlockHolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orvane {

std::optional<pid_t> FlockHolder(int fd, const std::string& locks) {
    struct stat file {};
    if (fstat(fd, &file) != 0) return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 4242 00:05:613 0 EOF": the file system's device
    // (major:minor in hex) and the inode; waiters' lines carry "->" and are skipped
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x:%lu", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long>(file.st_ino));
    std::ifstream list(locks);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string number, kind, mode, access, pid, where;
        // On a waiter's line "->" comes second, so it lands in kind and fails the comparison with
        // FLOCK.
        if (!(words >> number >> kind >> mode >> access >> pid >> where) || kind != "FLOCK" ||
            where != device)
            continue;
        // A process number that does not parse, or is not positive, only skips its line.
        try {
            const long holder = std::stol(pid);
            if (holder > 0) return pid_t(holder);
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

std::string ProcessName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace orvane

#include "FlockBy.h"

#include <sys/file.h>

#include <cerrno>
#include <thread>

namespace orvane {

namespace {

constexpr std::chrono::milliseconds kRetryEvery{20};

}  // namespace

int TakeFlockBy(int fd, std::chrono::steady_clock::time_point deadline) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return errno;
        if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
        std::this_thread::sleep_for(kRetryEvery);
    }
    return 0;
}

}  // namespace orvane

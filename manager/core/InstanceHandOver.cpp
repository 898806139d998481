/*
 * Asks a running manager to quit through its marker socket, then probes the socket until nobody
 * answers. A marker that cannot be reached at the start counts as no running manager, so start-up
 * goes on.
 */
#include "InstanceHandOver.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "MarkerFolder.h"

namespace orvane {

namespace {

constexpr int kChecks = 10;
constexpr int kCheckInterval = 500;

// Connects to the marker; -1 when nobody listens on it.
int ConnectToMarker(const std::string& path) {
    sockaddr_un address{};
    // The path must fit with its terminating zero: sun_path has 108 bytes on Linux, so 107
    // characters pass and 108 are refused.
    if (path.size() >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A bare connect is the probe; the marker sees it close without a request and drops it.
bool MarkerAnswers(const std::string& path) {
    const int fd = ConnectToMarker(path);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace

bool HandOverRunningManager(const std::function<void(int milliseconds)>& wait) {
    const auto path = MarkerSocketPath();
    if (!path) return true;
    const int fd = ConnectToMarker(*path);
    if (fd < 0) return true;
    const size_t length = std::strlen(kQuitRequest);
    send(fd, kQuitRequest, length, MSG_NOSIGNAL);  // whether it arrived shows in the checks below
    close(fd);
    // The first check comes 500 ms after the request and the last after 5000 ms of waiting.
    for (int i = 0; i < kChecks; ++i) {
        wait(kCheckInterval);
        if (!MarkerAnswers(*path)) return true;
    }
    return false;
}

}  // namespace orvane

/*
 * Sends the quit request over the marker socket and reads no reply; the running manager counts as
 * gone once a fresh connect to the same path fails.
 */
#include "InstanceHandOver.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "LocalSocket.h"
#include "MarkerFolder.h"

namespace orvane {

namespace {

constexpr int kChecks = 10;
constexpr int kCheckInterval = 500;

bool MarkerAnswers(const std::string& path) {
    const int fd = ConnectLocalSocket(path);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace

bool HandOverRunningManager(const std::function<void(int milliseconds)>& wait) {
    const auto path = MarkerSocketPath();
    if (!path) return true;
    const int fd = ConnectLocalSocket(*path);
    if (fd < 0) return true;
    const size_t length = std::strlen(kQuitRequest);
    send(fd, kQuitRequest, length, MSG_NOSIGNAL);  // whether it arrived shows in the checks below
    close(fd);
    // Each check follows a wait, so a marker that keeps answering holds start-up for 10 times 500
    // ms, 5 seconds, before false is returned.
    for (int i = 0; i < kChecks; ++i) {
        wait(kCheckInterval);
        if (!MarkerAnswers(*path)) return true;
    }
    return false;
}

}  // namespace orvane

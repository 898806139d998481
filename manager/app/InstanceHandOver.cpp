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

// Sends the quit request; the connection, for the answer, or -1 when nobody listens.
int AskToQuit(const std::string& path) {
    const int fd = ConnectLocalSocket(path);
    if (fd < 0) return -1;
    // whether it arrived shows in the answer and in the checks
    send(fd, kQuitRequest, std::strlen(kQuitRequest), MSG_NOSIGNAL);
    return fd;
}

// Whether the manager answered that it ends, without waiting for an answer.
bool TookTheRequest(int fd) {
    char answer[sizeof kQuitTaken - 1];
    const ssize_t got = recv(fd, answer, sizeof answer, MSG_DONTWAIT | MSG_PEEK);
    return got == ssize_t(sizeof answer) && std::memcmp(answer, kQuitTaken, sizeof answer) == 0;
}

}  // namespace

bool HandOverRunningManager(const std::function<void(int milliseconds)>& wait) {
    const auto path = MarkerSocketPath();
    if (!path) return true;
    int fd = AskToQuit(*path);
    if (fd < 0) return true;
    bool gone = false;
    for (int silent = 0; silent < kChecks && !gone;) {
        wait(kCheckInterval);
        gone = !MarkerAnswers(*path);
        if (gone || !TookTheRequest(fd)) {
            ++silent;
            continue;
        }
        silent = 0;
        close(fd);
        fd = AskToQuit(*path);
        gone = fd < 0;
    }
    if (fd >= 0) close(fd);
    return gone;
}

}  // namespace orvane

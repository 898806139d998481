/*
 * Settles over the marker socket whether this start goes on or yields to a running manager. An
 * open request first polls its connection for an answer. Any other request, or an open one
 * answered by quitting or by a closed connection, ends in waiting until the marker stops taking
 * connections.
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

// Ten silent checks of 500 ms give a manager 5 seconds.
constexpr int kChecks = 10;
constexpr int kCheckInterval = 500;

bool MarkerAnswers(const std::string& path) {
    const int fd = ConnectLocalSocket(path);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Sends `line`; the connection, for the answer, or -1 when nobody listens.
int Ask(const std::string& path, const std::string& line) {
    const int fd = ConnectLocalSocket(path);
    if (fd < 0) return -1;
    // whether it arrived shows in the answer and in the checks
    send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    return fd;
}

int AskToQuit(const std::string& path) { return Ask(path, kQuitRequest); }

enum class Answer { Nothing, Quitting, Raised, Closed };

// What the manager answered so far, without waiting; the answer stays unread.
Answer AnswerSoFar(int fd) {
    char answer[16];
    // Peeking leaves the bytes queued, so a half-arrived answer counts as Nothing now and is
    // compared whole at the next check. A failed recv gives -1, which matches no length and is
    // Nothing too.
    const ssize_t got = recv(fd, answer, sizeof answer, MSG_DONTWAIT | MSG_PEEK);
    if (got == 0) return Answer::Closed;
    const auto is = [&](const char* expected) {
        return got == ssize_t(std::strlen(expected)) && std::memcmp(answer, expected, size_t(got)) == 0;
    };
    if (is(kQuitTaken)) return Answer::Quitting;
    if (is(kRaised)) return Answer::Raised;
    return Answer::Nothing;
}

// After a quit request on `fd`: whether the manager's marker went away.
bool WaitUntilGone(const std::string& path, int fd, const std::function<void(int)>& wait) {
    bool gone = false;
    for (int silent = 0; silent < kChecks && !gone;) {
        wait(kCheckInterval);
        gone = !MarkerAnswers(path);
        if (gone || AnswerSoFar(fd) != Answer::Quitting) {
            ++silent;
            continue;
        }
        // The peeked confirmation would show again at every check, so only a fresh request on a
        // new connection proves the manager is still busy quitting. Each confirmation restarts the
        // count of ten.
        silent = 0;
        close(fd);
        fd = AskToQuit(path);
        gone = fd < 0;
    }
    if (fd >= 0) close(fd);
    return gone;
}

}  // namespace

HandOverOutcome HandOverRunningManager(const MarkerRequest& request, const std::function<void(int)>& wait) {
    const auto path = MarkerSocketPath();
    if (!path) return HandOverOutcome::GoOn;
    int fd = Ask(*path, request.Line());
    if (fd < 0) return HandOverOutcome::GoOn;
    if (request.kind == MarkerRequest::Kind::Open) {
        Answer answer = Answer::Nothing;
        for (int silent = 0; answer == Answer::Nothing && silent < kChecks; ++silent) {
            wait(kCheckInterval);
            answer = AnswerSoFar(fd);
        }
        if (answer == Answer::Nothing) {
            close(fd);
            return HandOverOutcome::GaveUp;
        }
        if (answer == Answer::Raised) {
            close(fd);
            return HandOverOutcome::Raised;
        }
        if (answer == Answer::Closed) {
            close(fd);
            fd = AskToQuit(*path);
            if (fd < 0) return HandOverOutcome::GoOn;
        }
    }
    // WaitUntilGone closes fd. A Quitting answer seen above is still unread, so its first check
    // can find it again.
    return WaitUntilGone(*path, fd, wait) ? HandOverOutcome::GoOn : HandOverOutcome::GaveUp;
}

}  // namespace orvane

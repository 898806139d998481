#include "InstanceMarker.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "LocalSocket.h"
#include "MarkerFolder.h"
#include "WatchedDescriptor.h"

namespace orvane {

namespace {

// more than this is not a request the marker knows
constexpr size_t kLongestRequest = 32 + MarkerRequest::kLongestToken;

// The folder already keeps others out; the peer's credentials make sure of it.
bool PeerIsThisUser(int fd) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    return cred.uid == geteuid();
}

// A listening stream socket at `path`, or -1. The backlog is generous: a
// newcomer checks the marker again and again while this manager may be too busy
// to accept, and a full backlog would make its connects wait.
int Listen(const std::string& path) {
    const auto address = LocalAddress(path);
    if (!address) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

struct InstanceMarker::Peer {
    WatchedDescriptor socket;
    std::string received;
};

InstanceMarker::InstanceMarker(RequestHandler onRequest) : m_onRequest(std::move(onRequest)) {}

InstanceMarker::~InstanceMarker() { Destroy(); }

bool InstanceMarker::Create() {
    const auto path = MarkerSocketPath();
    if (!path) return false;
    int fd = Listen(*path);
    if (fd < 0 && errno == EADDRINUSE) {
        // a socket left behind by a manager that did not end cleanly: the start-up
        // hand-over found nobody answering on it
        unlink(path->c_str());
        fd = Listen(*path);
    }
    if (fd < 0) return false;
    m_path = *path;
    m_listener = std::make_unique<WatchedDescriptor>(fd, this, [this] { Accept(); });
    return true;
}

void InstanceMarker::Destroy() {
    m_peers.clear();
    if (!m_listener) return;
    m_listener.reset();
    unlink(m_path.c_str());
}

bool InstanceMarker::Exists() const { return m_listener != nullptr; }

void InstanceMarker::Accept() {
    // a request read here may end the marker: then there is nothing to accept on
    while (m_listener) {
        const int fd = accept4(m_listener->Fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (!PeerIsThisUser(fd)) {
            close(fd);
            continue;
        }
        m_peers[fd].reset(new Peer{{fd, this, [this, fd] { Read(fd); }}, {}});
        Read(fd);
    }
}

void InstanceMarker::Read(int fd) {
    const auto it = m_peers.find(fd);
    if (it == m_peers.end()) return;
    std::string& received = it->second->received;
    char buffer[kLongestRequest];
    ssize_t got;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) {
        received.append(buffer, size_t(got));
        if (received.size() > kLongestRequest) break;
    }
    const size_t end = received.find('\n');
    const bool closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    if (end == std::string::npos && !closed && received.size() <= kLongestRequest) return;  // more to come
    const auto request = end == std::string::npos ? std::nullopt
                                                  : MarkerRequest::Parse(std::string_view(received).substr(0, end));
    // the owner may end the marker: the peer is out of the table by then
    const std::unique_ptr<Peer> peer = std::move(it->second);
    m_peers.erase(it);
    if (!request || !m_onRequest) return;
    const Answer answer = m_onRequest(*request);
    if (answer == Answer::Quitting)
        send(fd, kQuitTaken, sizeof kQuitTaken - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    else if (answer == Answer::Raised)
        send(fd, kRaised, sizeof kRaised - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace orvane

#include "InstanceMarker.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "LocalSocket.h"
#include "MarkerFolder.h"

namespace orvane {

namespace {

constexpr size_t kLongestRequest = 64;  // more than this is not a request the marker knows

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

// Notifiers go through the event loop: the one being let go may be the one
// whose signal is running. They are the marker's children, so none outlives it.
void LetGo(QSocketNotifier*& notifier) {
    if (notifier == nullptr) return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

}  // namespace

struct InstanceMarker::Peer {
    QSocketNotifier* readable = nullptr;
    std::string received;
};

InstanceMarker::InstanceMarker(std::function<void()> onQuit) : m_onQuit(std::move(onQuit)) {}

InstanceMarker::~InstanceMarker() { Destroy(); }

bool InstanceMarker::Create() {
    const auto path = MarkerSocketPath();
    if (!path) return false;
    m_listener = Listen(*path);
    if (m_listener < 0 && errno == EADDRINUSE) {
        // a socket left behind by a manager that did not end cleanly: the start-up
        // hand-over found nobody answering on it
        unlink(path->c_str());
        m_listener = Listen(*path);
    }
    if (m_listener < 0) return false;
    m_path = *path;
    m_accepting = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    QObject::connect(m_accepting, &QSocketNotifier::activated, this, [this] { Accept(); });
    return true;
}

void InstanceMarker::Destroy() {
    while (!m_peers.empty()) Drop(m_peers.begin()->first);
    LetGo(m_accepting);
    if (m_listener < 0) return;
    close(m_listener);
    m_listener = -1;
    unlink(m_path.c_str());
}

bool InstanceMarker::Exists() const { return m_listener >= 0; }

void InstanceMarker::Accept() {
    for (;;) {
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (!PeerIsThisUser(fd)) {
            close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        QObject::connect(peer->readable, &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
        m_peers[fd] = std::move(peer);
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
    const bool quit = end != std::string::npos && received.compare(0, end + 1, kQuitRequest) == 0;
    Drop(fd);
    if (quit && m_onQuit) m_onQuit();
}

void InstanceMarker::Drop(int fd) {
    const auto it = m_peers.find(fd);
    if (it == m_peers.end()) return;
    LetGo(it->second->readable);
    m_peers.erase(it);
    close(fd);
}

}  // namespace orvane

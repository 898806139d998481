/*
 * Exchanges newline-terminated text over a Unix stream socket. A failed connection leaves the
 * descriptor at -1, and later calls then return none. Bytes received past a line's end wait in
 * m_pending for the next read, so unread earlier lines must be taken before Request can return its
 * own reply.
 */
#include "LineClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace orvane::test {

LineClient::LineClient(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

LineClient::~LineClient() {
    if (m_fd >= 0) ::close(m_fd);
}

std::optional<std::string> LineClient::Request(const std::string& line) {
    const std::string text = line + "\n";
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would end the
    // test.
    if (m_fd < 0 || ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size()))
        return std::nullopt;
    return ReadLine();
}

std::optional<std::string> LineClient::ReadLine(int timeoutMs) {
    size_t end;
    while ((end = m_pending.find('\n')) == std::string::npos) {
        pollfd p{m_fd, POLLIN, 0};
        if (m_fd < 0 || ::poll(&p, 1, timeoutMs) != 1) return std::nullopt;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        m_pending.append(buffer, size_t(n));
    }
    std::string line = m_pending.substr(0, end);
    // From `a`, newline, `bc` this returns `a` and keeps `bc`; the newline itself is dropped.
    m_pending.erase(0, end + 1);
    return line;
}

}  // namespace orvane::test

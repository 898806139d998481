/*
 * Talks to the virtual mouse in text lines over a Unix stream socket: each call sends one request
 * line and is settled by one reply line. Exchange connects when needed, sends, and gathers bytes
 * in m_pending until a newline arrives. A failed send or receive ends in Disconnect, which drops
 * the socket and the gathered bytes together, so a late reply cannot be taken for the answer to a
 * later request.
 */
#include "VirtualBackend.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvane::tamsel {

namespace {

constexpr int kReplyTimeoutSeconds = 5;

std::string Ids(uint16_t vendorId, uint16_t productId) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x %04x", vendorId, productId);
    return text;
}

// Each pass writes two digits and a terminator that the next pass overwrites, so 8 bytes need 16
// characters plus the last terminator.
std::string Hex8(const uint8_t* report) {
    char text[17];
    for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02x", report[i]);
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHex8(const std::string& text, uint8_t* report) {
    if (text.size() != 16) return false;
    for (size_t i = 0; i < 8; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        report[i] = uint8_t(high << 4 | low);
    }
    return true;
}

}  // namespace

VirtualBackend::~VirtualBackend() { Disconnect(); }

bool VirtualBackend::Connect() {
    if (m_fd >= 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below takes the terminating zero as well, so a path that fills sun_path completely
    // is refused.
    if (m_socketPath.empty() || m_socketPath.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    // The limit applies to each recv, not to the whole reply. When it runs out, recv returns -1
    // and Exchange treats that as a failure.
    const timeval timeout{kReplyTimeoutSeconds, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Disconnect();
        return false;
    }
    return true;
}

void VirtualBackend::Disconnect() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

bool VirtualBackend::Exchange(const std::string& request, std::string& reply) {
    if (!Connect()) return false;
    const std::string line = request + "\n";
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would by default
    // end the process.
    if (::send(m_fd, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) {
        Disconnect();
        return false;
    }
    size_t end;
    while ((end = m_pending.find('\n')) == std::string::npos) {
        char buffer[256];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the peer closed the connection before finishing its line.
        if (n <= 0) {
            Disconnect();
            return false;
        }
        m_pending.append(buffer, size_t(n));
    }
    reply = m_pending.substr(0, end);
    m_pending.erase(0, end + 1);
    return true;
}

bool VirtualBackend::Exists(uint16_t vendorId, uint16_t productId) {
    std::string reply;
    return Exchange("exist " + Ids(vendorId, productId), reply) && reply == "ok";
}

bool VirtualBackend::SetReport(uint16_t vendorId, uint16_t productId, const uint8_t* report8) {
    std::string reply;
    return Exchange("set " + Ids(vendorId, productId) + " " + Hex8(report8), reply) && reply == "ok";
}

bool VirtualBackend::GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report8) {
    std::string reply;
    if (!Exchange("get " + Ids(vendorId, productId) + " " + Hex8(report8), reply) ||
        reply.rfind("ok ", 0) != 0)
        return false;
    // Decoded into a local array first, so a malformed reply leaves the caller's buffer as it was.
    uint8_t answer[8];
    if (!ParseHex8(reply.substr(3), answer)) return false;
    std::memcpy(report8, answer, sizeof answer);
    return true;
}

}  // namespace orvane::tamsel

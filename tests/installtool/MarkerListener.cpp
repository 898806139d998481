/*
 * Listens on a Unix socket in a thread of its own, takes a single connection, collects its bytes
 * until the client closes and then runs the callback. received() wakes that thread through a pipe
 * and joins it before it reads the text, so the text needs no lock.
 */
#include "MarkerListener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
// A safety net only: received() ends the wait as soon as the client has ended.
constexpr int kWaitMs = 10000;
}  // namespace

MarkerListener::MarkerListener(const std::filesystem::path& socket, std::function<void()> onRequest)
    : m_onRequest(std::move(onRequest)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    // Non-blocking, so that accept() fails at once when no client has come, instead of hanging the
    // join.
    m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (m_listening < 0 || ::bind(m_listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listening, 4) != 0) {
        throw std::runtime_error("cannot listen on " + socket.string());
    }
    if (::pipe(m_wake) != 0) throw std::runtime_error("cannot make a pipe");
    // Started last, because serve() uses both the socket and the pipe.
    m_thread = std::thread(&MarkerListener::serve, this);
}

MarkerListener::~MarkerListener() {
    // The thread must have ended before the descriptors it polls are closed.
    received();
    ::close(m_listening);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

std::string MarkerListener::received() {
    // False after the first call, so later calls just return the text.
    if (m_thread.joinable()) {
        const char stop = 0;
        while (::write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    return m_received;
}

void MarkerListener::serve() {
    pollfd waits[2] = {{m_listening, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    ::poll(waits, 2, kWaitMs);
    // Even when woken, a connection the client made before it ended is still queued.
    const int connection = ::accept(m_listening, nullptr, nullptr);
    if (connection < 0) return;
    char buffer[64];
    for (;;) {
        pollfd data{connection, POLLIN, 0};
        if (::poll(&data, 1, kWaitMs) != 1) break;
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0) break;
        m_received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(connection);
    // Runs on the listener's thread, so the callback must not call received(), which would join
    // itself.
    m_onRequest();
}

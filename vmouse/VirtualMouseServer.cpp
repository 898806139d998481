/*
 * Runs a line-based request server for one virtual mouse on a Unix stream socket. Listen has to
 * succeed before Run, which polls the listening socket, a wake pipe and the connected clients, and
 * passes ready clients to Serve. There a finished line goes to m_requests and the reply returns to
 * the same client. Input reports travel the other way, from the mouse's sink through Broadcast to
 * subscribed clients. m_mutex guards the mouse and changes to the client map, because other
 * threads can come in through Inspect.
 */
#include "VirtualMouseServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "HexText.h"
#include "MouseStateFile.h"

namespace orvane {

namespace {

// Loops because send may take only part of the text. MSG_NOSIGNAL turns a vanished peer into a
// false return instead of a SIGPIPE.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// High byte first whatever the host's byte order: 0x1209 is passed on as 0x12, 0x09.
std::string Hex16(uint16_t v) {
    const uint8_t bytes[2] = {uint8_t(v >> 8), uint8_t(v)};
    return ToHex(bytes, 2);
}

// Requests are short; a client that sends a longer line is not speaking the protocol.
constexpr size_t kMaxLine = 4096;

}  // namespace

VirtualMouseServer::VirtualMouseServer(VirtualMouse& mouse, std::filesystem::path socketPath,
                                       std::optional<std::filesystem::path> stateFile)
    : m_mouse(mouse),
      m_socketPath(std::move(socketPath)),
      m_stateFile(std::move(stateFile)),
      m_requests(mouse, [this] { return SaveState(); }) {
    m_mouse.SetPersistHook([this] { SaveState(); });
    m_mouse.SetInputSink([this](DeviceAddress ids, const Report& report) { Broadcast(ids, report); });
    // Non-blocking, so Stop cannot hang on a full pipe. If no pipe can be made, both ends stay -1,
    // which poll skips.
    if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) m_wakeFds[0] = m_wakeFds[1] = -1;
}

VirtualMouseServer::~VirtualMouseServer() {
    // The mouse outlives the server, and both callbacks capture `this`, so they are detached
    // before anything is torn down.
    m_mouse.SetPersistHook({});
    m_mouse.SetInputSink({});
    for (auto& [fd, client] : m_clients) ::close(fd);
    // Set only once Listen has fully succeeded, so a server refused because another mouse is live
    // does not delete that mouse's socket file.
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        std::error_code ignored;
        std::filesystem::remove(m_socketPath, ignored);
    }
    for (int fd : m_wakeFds)
        if (fd >= 0) ::close(fd);
}

bool VirtualMouseServer::SaveState() { return !m_stateFile || MouseStateFile(*m_stateFile).Save(m_mouse); }

bool VirtualMouseServer::Listen(std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = m_socketPath.string();
    if (path.size() >= sizeof address.sun_path) {
        error = "socket path too long: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        return false;
    }
    // Only a socket file is probed and unlinked. Any other file at this path is left alone and
    // makes the bind below fail.
    if (std::filesystem::is_socket(m_socketPath)) {
        // connectable means another mouse serves it; otherwise it is left over
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            ::close(fd);
            error = "another virtual mouse is listening on " + path;
            return false;
        }
        ::unlink(path.c_str());
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    return true;
}

// The byte is never read back, so a Stop that arrives before Run or in the middle of a request
// still ends the next poll. A failed write on a full pipe does no harm, since the pipe is readable
// already.
void VirtualMouseServer::Stop() {
    if (m_wakeFds[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFds[1], &byte, 1);
    }
}

void VirtualMouseServer::Accept() {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) m_clients.emplace(fd, Client{});
}

bool VirtualMouseServer::Serve(int fd, Client& client, bool& quit) {
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    // Whatever a subscriber sends is read and dropped; only its disconnect still matters.
    if (n <= 0 || client.subscribed) return n > 0;
    client.pending.append(buffer, size_t(n));
    size_t end;
    while ((end = client.pending.find('\n')) != std::string::npos) {
        std::string line = client.pending.substr(0, end);
        client.pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A subscription starts under the lock that input broadcasts take, with
        // its reply, so the subscriber reads "ok" first and misses no report
        // the mouse sends once it has read it.
        std::unique_lock lock(m_mutex);
        const MouseRequests::Outcome outcome = m_requests.Handle(line);
        if (!outcome.subscribe) lock.unlock();
        if (!WriteAll(fd, outcome.reply + "\n")) return false;
        if (outcome.quit) quit = true;
        if (outcome.subscribe) {
            client.subscribed = true;
            client.pending.clear();
            return true;
        }
    }
    // Measured after finished lines are removed, so only an unfinished remainder counts: 4096
    // bytes are kept, 4097 drop the client.
    return client.pending.size() <= kMaxLine;
}

// Takes no lock: it runs inside calls on the mouse made by Serve or Inspect, which hold m_mutex
// already, and locking it again would deadlock. Failed writes are ignored here because erasing a
// client would break the loop; Run drops it later.
void VirtualMouseServer::Broadcast(DeviceAddress ids, const Report& report) {
    const std::string line = "input " + Hex16(ids.vendor) + " " + Hex16(ids.product) + " " +
                             ToHex(report.data(), report.size()) + "\n";
    for (auto& [fd, client] : m_clients)
        if (client.subscribed) WriteAll(fd, line);
}

void VirtualMouseServer::Run() {
    bool quit = false;
    while (!quit) {
        std::vector<pollfd> fds{{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [fd, client] : m_clients) fds.push_back({fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            std::lock_guard lock(m_mutex);
            Accept();
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // Found without the lock because only this thread adds or erases clients.
            const auto it = m_clients.find(fds[i].fd);
            if (it == m_clients.end()) continue;
            if (!Serve(it->first, it->second, quit)) {
                // Serve has released the lock by now. Another thread may be walking the map in
                // Broadcast, so closing and erasing happen as one step.
                std::lock_guard lock(m_mutex);
                ::close(it->first);
                m_clients.erase(it);
            }
        }
    }
}

}  // namespace orvane

#include "MouseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "PrivateRuntimeFolder.h"
#include "VirtualMouseSocket.h"

namespace orvane {

namespace {

// A waiter tries again this often; it only ever waits while another program
// talks to the mouse, so nothing wakes while the mouse is left alone.
constexpr std::chrono::milliseconds kRetryEvery{20};
constexpr size_t kHolderTextLimit = 200;

std::string HolderText(int fd) {
    char text[kHolderTextLimit + 1];
    const ssize_t n = pread(fd, text, kHolderTextLimit, 0);
    if (n <= 0) return {};
    std::string holder(text, size_t(n));
    // what another program wrote is shown to the user: keep one printable line
    if (const size_t end = holder.find('\n'); end != std::string::npos) holder.resize(end);
    for (char& c : holder)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return holder;
}

void WriteHolder(int fd, const std::string& holder) {
    const std::string text = holder + " (process " + std::to_string(getpid()) + ")\n";
    // the name is a courtesy to waiters: the lock holds without it
    if (ftruncate(fd, 0) != 0) return;
    const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
    (void)written;
}

}  // namespace

std::chrono::milliseconds MouseLock::ConfiguredWait() {
    const char* text = std::getenv("ORVANE_MOUSE_WAIT");
    if (!text || !*text) return kDefaultWait;
    char* end = nullptr;
    errno = 0;
    const long seconds = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || seconds < 0 || seconds > 24 * 3600) return kDefaultWait;
    return std::chrono::seconds(seconds);
}

std::optional<std::filesystem::path> MouseLock::PathFor(DeviceAddress model) {
    if (const auto socket = VirtualMouseSocket()) return *socket + ".lock";
    const auto folder = PrivateRuntimeFolder();
    if (!folder) return std::nullopt;
    char name[32];
    std::snprintf(name, sizeof name, "mouse-%04x-%04x.lock", model.vendor, model.product);
    return std::filesystem::path(*folder) / name;
}

std::optional<MouseLock> MouseLock::Acquire(DeviceAddress model, const std::string& holder,
                                            std::chrono::milliseconds wait, std::string& whyNot) {
    const auto path = PathFor(model);
    if (!path) {
        whyNot = "the private runtime folder for the mouse's lock is not safe to use";
        return std::nullopt;
    }
    const int fd = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        whyNot = "cannot open the mouse's lock file " + path->string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            whyNot = "cannot lock " + path->string() + ": " + std::strerror(errno);
            close(fd);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::string by = HolderText(fd);
            close(fd);
            whyNot = "the mouse is busy" + (by.empty() ? std::string() : ": " + by + " holds it");
            return std::nullopt;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
    // a holder that lets go clears its name; one still written there died
    const bool holderDied = !HolderText(fd).empty();
    WriteHolder(fd, holder);
    return MouseLock(fd, holderDied);
}

MouseLock& MouseLock::operator=(MouseLock&& other) noexcept {
    if (this != &other) {
        this->~MouseLock();
        m_fd = other.m_fd;
        m_holderDied = other.m_holderDied;
        other.m_fd = -1;
    }
    return *this;
}

MouseLock::~MouseLock() {
    if (m_fd < 0) return;
    // the next holder sees from the empty file that this one ended cleanly; should
    // the truncation fail, it only pauses as after a holder that died
    const int cleared = ftruncate(m_fd, 0);
    (void)cleared;
    close(m_fd);
}

}  // namespace orvane

#include "MouseLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "SharedLockFile.h"
#include "VirtualMouseSocket.h"

namespace orvane {

namespace {

// A waiter tries again this often; it only ever waits while another program
// talks to the mouse, so nothing wakes while the mouse is left alone.
constexpr std::chrono::milliseconds kRetryEvery{20};
constexpr size_t kHolderTextLimit = 200;

// The lock files this process holds or waits for, with the holder text it
// wrote: a second taker in this process is refused at once, as waiting for
// ourselves would only ever run out.
std::mutex g_heldMutex;
std::map<std::string, std::string> g_held;
pid_t g_heldBy = 0;

// The list, under g_heldMutex; a child forked from a holder starts with none.
std::map<std::string, std::string>& Held() {
    if (g_heldBy != getpid()) {
        g_held.clear();
        g_heldBy = getpid();
    }
    return g_held;
}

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

std::string Busy(const std::string& by) {
    return "the mouse is busy" + (by.empty() ? std::string() : ": " + by + " holds it");
}

void WriteHolder(int fd, const std::string& text) {
    // the name is a courtesy to waiters: the lock holds without it
    if (ftruncate(fd, 0) != 0) return;
    const std::string line = text + "\n";
    const ssize_t written = pwrite(fd, line.data(), line.size(), 0);
    (void)written;
}

void Forget(const std::string& file) {
    const std::lock_guard guard(g_heldMutex);
    Held().erase(file);
}

}  // namespace

std::chrono::milliseconds MouseLock::ConfiguredWait() {
    const char* text = std::getenv("ORVANE_MOUSE_WAIT");
    if (!text || !*text) return kDefaultWait;
    char* end = nullptr;
    errno = 0;
    const long seconds = std::strtol(text, &end, 10);
    if (errno == 0 && *end == '\0' && seconds >= 0 && seconds <= kLongestWait.count())
        return std::chrono::seconds(seconds);
    // said once per value: the window and the follower ask before every operation
    static std::mutex warnedMutex;
    static std::string warned;
    const std::lock_guard guard(warnedMutex);
    if (warned != text) {
        warned = text;
        std::fprintf(
            stderr,
            "%s: ORVANE_MOUSE_WAIT=%s is not a whole number of seconds from 0 to %lld; waiting %lld s\n",
            program_invocation_short_name, text, static_cast<long long>(kLongestWait.count()),
            static_cast<long long>(kDefaultWait.count()));
    }
    return kDefaultWait;
}

std::filesystem::path MouseLock::PathFor(DeviceAddress model, const std::filesystem::path& folder) {
    if (const auto socket = VirtualMouseSocket()) return *socket + ".lock";
    char name[40];
    std::snprintf(name, sizeof name, "orvane2-mouse-%04x-%04x.lock", model.vendor, model.product);
    return folder / name;
}

bool MouseLock::HeldHere() {
    const std::lock_guard guard(g_heldMutex);
    return !Held().empty();
}

std::optional<MouseLock> MouseLock::Acquire(DeviceAddress model, const std::string& holder,
                                            std::chrono::milliseconds wait, std::string& whyNot) {
    return AcquireFile(PathFor(model), holder, wait, whyNot);
}

std::optional<MouseLock> MouseLock::AcquireFile(const std::filesystem::path& file, const std::string& holder,
                                                std::chrono::milliseconds wait, std::string& whyNot) {
    const std::string key = file.string();
    const std::string text = holder + " (process " + std::to_string(getpid()) + ")";
    {
        const std::lock_guard guard(g_heldMutex);
        auto& held = Held();
        if (const auto mine = held.find(key); mine != held.end()) {
            whyNot = Busy(mine->second);
            return std::nullopt;
        }
        held.emplace(key, text);
    }
    const SharedLockFile opened = OpenSharedLockFile(file, whyNot);
    if (opened.fd < 0) {
        Forget(key);
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (flock(opened.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            whyNot = "cannot lock " + key + ": " + std::strerror(errno);
        } else if (std::chrono::steady_clock::now() >= deadline) {
            whyNot = Busy(HolderText(opened.fd));
        } else {
            std::this_thread::sleep_for(kRetryEvery);
            continue;
        }
        close(opened.fd);
        Forget(key);
        return std::nullopt;
    }
    // a holder that lets go clears its name; one still written there died
    const bool holderDied = !HolderText(opened.fd).empty();
    if (opened.writable) WriteHolder(opened.fd, text);
    return MouseLock(opened.fd, opened.writable, holderDied, key);
}

MouseLock::MouseLock(MouseLock&& other) noexcept
    : m_fd(other.m_fd),
      m_writable(other.m_writable),
      m_holderDied(other.m_holderDied),
      m_file(std::move(other.m_file)) {
    other.m_fd = -1;
}

MouseLock& MouseLock::operator=(MouseLock&& other) noexcept {
    if (this != &other) {
        this->~MouseLock();
        new (this) MouseLock(std::move(other));
    }
    return *this;
}

MouseLock::~MouseLock() {
    if (m_fd < 0) return;
    // the next holder sees from the empty file that this one ended cleanly; should
    // the truncation fail, it only pauses as after a holder that died
    if (m_writable) {
        const int cleared = ftruncate(m_fd, 0);
        (void)cleared;
    }
    close(m_fd);
    Forget(m_file);
}

}  // namespace orvane

#include "MouseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "ConfigurationNodes.h"
#include "FlockBy.h"
#include "FlockHolder.h"
#include "PrintableText.h"
#include "SharedLockFile.h"
#include "VirtualMouseSocket.h"

namespace orvane {

namespace {

// A waiter tries again this often; it only ever waits while another program
// talks to the mouse, so nothing wakes while the mouse is left alone.
constexpr std::chrono::milliseconds kRetryEvery{20};
constexpr size_t kHolderTextLimit = 200;

// The locks this process holds or waits for, with the holder text it wrote: a
// second taker in this process is refused at once, as waiting for ourselves
// would only ever run out. `lock` is null while its taker waits.
struct HeldHere {
    std::string text;
    MouseLock* lock = nullptr;
};
std::mutex g_heldMutex;
std::map<std::string, HeldHere> g_held;
pid_t g_heldBy = 0;

// The list, under g_heldMutex; a child forked from a holder starts with none.
std::map<std::string, HeldHere>& Held() {
    if (g_heldBy != getpid()) {
        g_held.clear();
        g_heldBy = getpid();
    }
    return g_held;
}

std::string KeyOf(DeviceAddress model) {
    char key[32];
    std::snprintf(key, sizeof key, "mouse %04x:%04x", model.vendor, model.product);
    return key;
}

// What another program wrote is shown to the user: one line, escaped.
std::string OneLine(std::string text) {
    if (const size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
    return Printable(text);
}

std::string FileHolderText(int fd) {
    char text[kHolderTextLimit];
    const ssize_t n = pread(fd, text, sizeof text, 0);
    return n > 0 ? OneLine(std::string(text, size_t(n))) : std::string();
}

// The holder of the node `fd`, as the kernel names its process and its marker
// names its operation.
std::string NodeHolderText(int fd, const std::filesystem::path& markers) {
    const auto pid = FlockHolder(fd);
    if (!pid) return {};
    const auto marked = HolderMarker::NameOf(markers, fd, *pid);
    const std::string name = marked ? *marked : ProcessName(*pid);
    return (name.empty() ? std::string("a program") : OneLine(name)) + " (process " + std::to_string(*pid) +
           ")";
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

void Forget(const std::string& key) {
    const std::lock_guard guard(g_heldMutex);
    Held().erase(key);
}

// Registers `key` as waited for here; false, with `whyNot`, when it is already.
bool Claim(const std::string& key, const std::string& text, std::string& whyNot) {
    const std::lock_guard guard(g_heldMutex);
    auto& held = Held();
    if (const auto mine = held.find(key); mine != held.end()) {
        whyNot = Busy(mine->second.text);
        return false;
    }
    held.emplace(key, HeldHere{text, nullptr});
    return true;
}

void Point(const std::string& key, MouseLock* lock) {
    const std::lock_guard guard(g_heldMutex);
    auto& held = Held();
    if (const auto mine = held.find(key); mine != held.end()) mine->second.lock = lock;
}

// True while `fd` is still the node that `path` names: a re-plug or a restart
// makes a new node, and a lock on the old one guards nothing.
bool StillThere(int fd, const std::filesystem::path& path) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_rdev == named.st_rdev &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool SameNode(int a, int b) {
    struct stat first {
    }, second{};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The node at `path` opened for locking; -1, with `whyNot`, when it is not a
// character device or this account may not open it for reading and writing,
// as talking to the mouse needs.
int OpenNode(const std::filesystem::path& path, std::string& whyNot) {
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENODEV || errno == ENXIO) return -1;  // gone meanwhile
        whyNot =
            errno == EACCES || errno == EPERM
                ? "this user may not use the mouse: " + path.string() +
                      " may not be opened (the udev rule 70-orvane2.rules gives the user at the seat access)"
                : "cannot open the mouse's node " + path.string() + ": " + std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
        whyNot = "the mouse's node " + path.string() + " is not a character device";
        close(fd);
        return -1;
    }
    return fd;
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

std::optional<std::filesystem::path> MouseLock::VirtualMouseLockFile() {
    if (const auto socket = VirtualMouseSocket()) return *socket + ".lock";
    return std::nullopt;
}

bool MouseLock::HeldHere() {
    const std::lock_guard guard(g_heldMutex);
    return !Held().empty();
}

std::optional<MouseLock> MouseLock::Acquire(DeviceAddress model, const std::string& holder,
                                            std::chrono::milliseconds wait, std::string& whyNot) {
    if (const auto socket = VirtualMouseSocket()) {
        // only who may connect to the socket may take its lock, and a new lock
        // file is open to the same accounts as the socket
        struct stat status {};
        mode_t mode = 0600;
        if (stat(socket->c_str(), &status) == 0) {
            if (faccessat(AT_FDCWD, socket->c_str(), W_OK, AT_EACCESS) != 0) {
                whyNot = "this user may not use the virtual mouse " + *socket;
                return std::nullopt;
            }
            mode = status.st_mode & 0666;
        }
        return AcquireFile(*socket + ".lock", holder, wait, whyNot, mode);
    }
    return AcquireNodes(model, Folders{}, holder, wait, whyNot);
}

std::optional<MouseLock> MouseLock::AcquireNodes(DeviceAddress model, const Folders& folders,
                                                 const std::string& holder, std::chrono::milliseconds wait,
                                                 std::string& whyNot) {
    const std::string key = KeyOf(model);
    if (!Claim(key, holder, whyNot)) return std::nullopt;
    MouseLock lock(key, folders, holder);
    if (!lock.TakeNodes(model, wait, whyNot)) return std::nullopt;
    // a holder that lets go removes its marker; one still there died
    for (const HeldNode& node : lock.m_nodes)
        if (HolderMarker::TakeLeftBehind(folders.markers, node.fd)) lock.m_holderDied = true;
    for (HeldNode& node : lock.m_nodes) node.marker = HolderMarker::Make(folders.markers, node.fd, holder);
    return lock;
}

bool MouseLock::TakeNodes(DeviceAddress ids, std::chrono::milliseconds wait, std::string& whyNot) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // opened once and waited on: a node that a download holds across the mouse's
    // restart lives on while it holds it, so its waiters keep waiting
    std::vector<std::pair<int, std::filesystem::path>> opened;
    const auto closeAll = [&] {
        for (auto& [fd, path] : opened) close(fd);
        opened.clear();
    };
    for (;;) {
        if (opened.empty()) {
            for (const auto& path : ConfigurationNodes(ids, m_folders.hidrawClass, m_folders.devices)) {
                std::string refused;
                const int fd = OpenNode(path, refused);
                if (!refused.empty()) {
                    whyNot = refused;
                    closeAll();
                    return false;
                }
                const bool mine =
                    fd >= 0 && std::any_of(m_nodes.begin(), m_nodes.end(),
                                           [&](const HeldNode& held) { return SameNode(held.fd, fd); });
                if (mine) close(fd);
                if (fd >= 0 && !mine) opened.emplace_back(fd, path);
            }
            if (opened.empty()) return true;
        }
        // all or none, each time in the same order, so two takers never hold a part each
        size_t locked = 0;
        int busyAt = -1;
        for (; locked < opened.size(); ++locked) {
            if (flock(opened[locked].first, LOCK_EX | LOCK_NB) == 0) continue;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                whyNot = "cannot lock " + opened[locked].second.string() + ": " + std::strerror(errno);
                closeAll();
                return false;
            }
            busyAt = opened[locked].first;
            break;
        }
        if (busyAt < 0) {
            const bool current = std::all_of(opened.begin(), opened.end(), [](const auto& node) {
                return StillThere(node.first, node.second);
            });
            if (current) {
                for (auto& [fd, path] : opened) m_nodes.push_back(HeldNode{fd, std::nullopt});
                opened.clear();
                return true;
            }
            // replaced while we waited: let go, and take what is there now
            closeAll();
            continue;
        }
        for (size_t i = 0; i < locked; ++i) flock(opened[i].first, LOCK_UN);
        if (std::chrono::steady_clock::now() >= deadline) {
            whyNot = Busy(NodeHolderText(busyAt, m_folders.markers));
            closeAll();
            return false;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

bool MouseLock::TakeUpHere(DeviceAddress model, DeviceAddress ids, std::chrono::milliseconds wait,
                           std::string& whyNot) {
    MouseLock* lock = nullptr;
    {
        const std::lock_guard guard(g_heldMutex);
        auto& held = Held();
        if (const auto mine = held.find(KeyOf(model)); mine != held.end()) lock = mine->second.lock;
    }
    if (!lock) return true;
    const size_t before = lock->m_nodes.size();
    if (!lock->TakeNodes(ids, wait, whyNot)) return false;
    for (size_t i = before; i < lock->m_nodes.size(); ++i) {
        HeldNode& node = lock->m_nodes[i];
        node.marker = HolderMarker::Make(lock->m_folders.markers, node.fd, lock->m_text);
    }
    return true;
}

std::optional<MouseLock> MouseLock::AcquireFile(const std::filesystem::path& file, const std::string& holder,
                                                std::chrono::milliseconds wait, std::string& whyNot,
                                                mode_t newFileMode) {
    const std::string key = file.string();
    const std::string text = holder + " (process " + std::to_string(getpid()) + ")";
    if (!Claim(key, text, whyNot)) return std::nullopt;
    const SharedLockFile opened = OpenSharedLockFile(file, newFileMode, whyNot);
    if (opened.fd < 0) {
        Forget(key);
        return std::nullopt;
    }
    if (const int taken = TakeFlockBy(opened.fd, std::chrono::steady_clock::now() + wait); taken != 0) {
        whyNot = taken == EWOULDBLOCK ? Busy(FileHolderText(opened.fd))
                                      : "cannot lock " + key + ": " + std::strerror(taken);
        close(opened.fd);
        Forget(key);
        return std::nullopt;
    }
    MouseLock lock(key, Folders{}, text);
    lock.m_file = opened.fd;
    lock.m_fileWritable = opened.writable;
    // a holder that lets go clears its name; one still written there died
    lock.m_holderDied = !FileHolderText(opened.fd).empty();
    if (opened.writable) WriteHolder(opened.fd, text);
    return lock;
}

MouseLock::MouseLock(MouseLock&& other) noexcept
    : m_key(std::move(other.m_key)),
      m_folders(std::move(other.m_folders)),
      m_text(std::move(other.m_text)),
      m_nodes(std::move(other.m_nodes)),
      m_file(other.m_file),
      m_fileWritable(other.m_fileWritable),
      m_holderDied(other.m_holderDied) {
    other.m_key.clear();
    other.m_nodes.clear();
    other.m_file = -1;
    Point(m_key, this);
}

MouseLock& MouseLock::operator=(MouseLock&& other) noexcept {
    if (this != &other) {
        this->~MouseLock();
        new (this) MouseLock(std::move(other));
    }
    return *this;
}

MouseLock::~MouseLock() { Release(); }

void MouseLock::Release() {
    if (m_key.empty()) return;
    // each marker goes before its node's lock, so that no next holder finds it
    for (HeldNode& node : m_nodes) {
        node.marker.reset();
        close(node.fd);
    }
    m_nodes.clear();
    if (m_file >= 0) {
        // the next holder sees from the empty file that this one ended cleanly;
        // should the truncation fail, it only pauses as after a holder that died
        if (m_fileWritable) {
            const int cleared = ftruncate(m_file, 0);
            (void)cleared;
        }
        close(m_file);
        m_file = -1;
    }
    Forget(m_key);
    m_key.clear();
}

}  // namespace orvane

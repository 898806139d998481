#include "HolderMarker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "NodeAccess.h"

namespace orvane {

namespace {

constexpr size_t kLongestName = 200;
constexpr mode_t kReadableByAll = 0644;

// "orvane2-node-DEV-INODE." before the holder's process number.
std::optional<std::string> PrefixOf(int nodeFd) {
    struct stat node {};
    if (fstat(nodeFd, &node) != 0) return std::nullopt;
    return "orvane2-node-" + std::to_string(node.st_dev) + "-" + std::to_string(node.st_ino) + ".";
}

// The name in a marker that counts: a plain file of one name whose owner may
// open the node. Opened without following a link or waiting on a fifo.
std::optional<std::string> Counted(const std::filesystem::path& marker, int nodeFd) {
    const int fd = open(marker.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> name;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
        MayOpenNode(nodeFd, status.st_uid)) {
        char text[kLongestName];
        const ssize_t n = pread(fd, text, sizeof text, 0);
        name = std::string(text, size_t(n > 0 ? n : 0));
        if (const size_t end = name->find('\n'); end != std::string::npos) name->resize(end);
    }
    close(fd);
    return name;
}

}  // namespace

std::optional<HolderMarker> HolderMarker::Make(const std::filesystem::path& folder, int nodeFd,
                                               const std::string& name) {
    const auto prefix = PrefixOf(nodeFd);
    if (!prefix) return std::nullopt;
    const std::filesystem::path path = folder / (*prefix + std::to_string(getpid()));
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kReadableByAll);
    if (fd < 0 && errno == EEXIST) {
        // ours from a process of the same number that died: ours to replace
        struct stat old {};
        if (lstat(path.c_str(), &old) == 0 && old.st_uid == geteuid() && unlink(path.c_str()) == 0)
            fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kReadableByAll);
    }
    if (fd < 0) return std::nullopt;
    const std::string line = name.substr(0, kLongestName - 1) + "\n";
    // the umask may have narrowed the mode, and waiters of every account read it
    const bool made =
        fchmod(fd, kReadableByAll) == 0 && write(fd, line.data(), line.size()) == ssize_t(line.size());
    close(fd);
    if (!made) {
        unlink(path.c_str());
        return std::nullopt;
    }
    return HolderMarker(path);
}

bool HolderMarker::TakeLeftBehind(const std::filesystem::path& folder, int nodeFd) {
    const auto prefix = PrefixOf(nodeFd);
    if (!prefix) return false;
    bool leftBehind = false;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(*prefix, 0) != 0 || !Counted(entry.path(), nodeFd)) continue;
        leftBehind = true;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
    return leftBehind;
}

std::optional<std::string> HolderMarker::NameOf(const std::filesystem::path& folder, int nodeFd, pid_t pid) {
    const auto prefix = PrefixOf(nodeFd);
    if (!prefix) return std::nullopt;
    return Counted(folder / (*prefix + std::to_string(pid)), nodeFd);
}

HolderMarker::~HolderMarker() {
    if (!m_path.empty()) unlink(m_path.c_str());
}

}  // namespace orvane

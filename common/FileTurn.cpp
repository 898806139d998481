#include "FileTurn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FlockBy.h"

namespace orvane {

namespace {

constexpr mode_t kOwnerOnly = 0600;

std::string Failure(const std::filesystem::path& lockFile, int error) {
    if (error == ELOOP) return "its lock file " + lockFile.string() + " is a symbolic link";
    return "cannot open its lock file " + lockFile.string() + ": " + std::strerror(error);
}

// True while `fd` is still the file the name leads to: a holder removes the
// file before it lets go, and a waiter's lock on the removed one guards nothing.
bool StillNamed(int fd, const std::filesystem::path& lockFile) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 && lstat(lockFile.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

std::filesystem::path FileTurn::LockFileOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return folder / ("." + file.filename().string() + ".lock");
}

std::optional<FileTurn> FileTurn::Take(const std::filesystem::path& file, std::chrono::milliseconds wait,
                                       std::string& whyNot) {
    const std::filesystem::path lockFile = LockFileOf(file);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // no O_NONBLOCK would leave a fifo planted in its place blocking the open
        const int fd = open(lockFile.c_str(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kOwnerOnly);
        if (fd < 0) {
            whyNot = Failure(lockFile, errno);
            return std::nullopt;
        }
        struct stat status {};
        std::string refusal;
        if (fstat(fd, &status) != 0) {
            refusal = Failure(lockFile, errno);
        } else if (!S_ISREG(status.st_mode)) {
            refusal = "its lock file " + lockFile.string() + " is not a regular file";
        } else if (status.st_uid != geteuid()) {
            refusal = "its lock file " + lockFile.string() + " belongs to another user";
        } else if ((status.st_mode & 07777) != kOwnerOnly && fchmod(fd, kOwnerOnly) != 0) {
            refusal = Failure(lockFile, errno);
        }
        if (!refusal.empty()) {
            close(fd);
            whyNot = refusal;
            return std::nullopt;
        }
        if (const int taken = TakeFlockBy(fd, deadline); taken != 0) {
            whyNot = taken == EWOULDBLOCK
                         ? "another program is changing it (it holds " + lockFile.string() + ")"
                         : "cannot lock " + lockFile.string() + ": " + std::strerror(taken);
            close(fd);
            return std::nullopt;
        }
        if (StillNamed(fd, lockFile)) return FileTurn(fd, lockFile);
        close(fd);
    }
}

FileTurn::FileTurn(FileTurn&& other) noexcept : m_fd(other.m_fd), m_lockFile(std::move(other.m_lockFile)) {
    other.m_fd = -1;
}

FileTurn::~FileTurn() {
    if (m_fd < 0) return;
    // removed while still held, so that nobody locks a name about to vanish
    unlink(m_lockFile.c_str());
    close(m_fd);
}

}  // namespace orvane

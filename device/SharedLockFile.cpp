/*
 * Opens an existing lock file, or creates a missing one, and returns its descriptor only after
 * Checked has examined it. The loop alternates between a plain open and an exclusive create, since
 * another process may create or remove the file between the two. On failure no descriptor stays
 * open, fd is -1 and whyNot holds the reason.
 */
#include "SharedLockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane {
namespace {

// no O_NONBLOCK would leave a fifo planted in the file's place blocking the open
constexpr int kOpenFlags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// a file that vanishes between our tries is taken again; one that keeps doing
// so is somebody's game
constexpr int kTries = 5;

std::string Failure(const std::filesystem::path& path, int error) {
    if (error == ELOOP) return "the mouse's lock file " + path.string() + " is a symbolic link";
    if (error == EISDIR) return "the mouse's lock file " + path.string() + " is not a regular file";
    return "cannot open the mouse's lock file " + path.string() + ": " + std::strerror(error);
}

// Takes over the descriptor: it is either returned or closed here. fstat looks at the opened file
// itself, so the answer holds even if the path has since come to name another file.
SharedLockFile Checked(SharedLockFile file, const std::filesystem::path& path, std::string& whyNot) {
    struct stat status {};
    if (fstat(file.fd, &status) != 0) {
        whyNot = Failure(path, errno);
    } else if (!S_ISREG(status.st_mode)) {
        whyNot = "the mouse's lock file " + path.string() + " is not a regular file";
    } else if (status.st_nlink != 1) {
        whyNot = "the mouse's lock file " + path.string() + " has other names (hard links)";
    } else {
        return file;
    }
    close(file.fd);
    return {};
}

}  // namespace

SharedLockFile OpenSharedLockFile(const std::filesystem::path& path, mode_t mode, std::string& whyNot) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | kOpenFlags);
        if (fd >= 0) return Checked({fd, true}, path, whyNot);
        if (errno == EACCES || errno == EROFS) {
            fd = open(path.c_str(), O_RDONLY | kOpenFlags);
            if (fd >= 0) return Checked({fd, false}, path, whyNot);
        }
        // errno belongs to the latest open, so a file that vanished before the read-only try also
        // goes on to be created.
        if (errno != ENOENT) {
            whyNot = Failure(path, errno);
            return {};
        }
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, mode);
        if (fd >= 0) {
            // the umask narrowed the mode open gave it
            if (fchmod(fd, mode) != 0) {
                whyNot = Failure(path, errno);
                close(fd);
                return {};
            }
            return Checked({fd, true}, path, whyNot);
        }
        // EEXIST means the name appeared after the first open, so the next round opens that file.
        if (errno != EEXIST) {
            whyNot = Failure(path, errno);
            return {};
        }
    }
    whyNot = "the mouse's lock file " + path.string() + " keeps vanishing";
    return {};
}

}  // namespace orvane

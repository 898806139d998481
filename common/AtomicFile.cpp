/*
 * Fills a temporary file in the target's folder and renames it over the target, and reads files
 * back whole up to a size limit. ReplaceFile runs the steps in a fixed order: create, let the
 * callback write, set the mode, flush, close, rename. WriteFileReplacing is that sequence with
 * WriteAll as the callback.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace orvane {
namespace {

// Creates a fresh temporary file beside `target`, named after it, the process
// and an attempt count; -1 when none can be made.
int CreateTemporaryBeside(const std::filesystem::path& target, std::string& temporary) {
    // For /a/Setup.ini in process 42 the first name tried is /a/.Setup.ini.42.0.tmp. Staying in
    // one folder keeps both names on one file system, as rename requires.
    const std::string stem = (target.parent_path() / ("." + target.filename().string())).string() + "." +
                             std::to_string(getpid()) + ".";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = stem + std::to_string(attempt) + ".tmp";
        // 0666 lets the umask decide the mode, as for a file created in place.
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a taken name is worth another number; a different error, such as a missing folder,
        // ends the search with errno set.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Replacement ReplaceFile(const std::filesystem::path& target, std::optional<mode_t> mode,
                        const std::function<bool(int fd)>& writeContents) {
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0) return Replacement::NotCreated;
    bool ok = writeContents(fd) && (!mode || fchmod(fd, *mode) == 0) && fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return Replacement::Done;
    // the cause of the failure, not the clean-up's, is what the caller reports
    const int cause = errno;
    unlink(temporary.c_str());
    errno = cause;
    return Replacement::NotWritten;
}

bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes,
                        std::optional<mode_t> mode) {
    return ReplaceFile(target, mode, [bytes](int fd) { return WriteAll(fd, bytes); }) == Replacement::Done;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // write may take only part: if 4 of 10 bytes went, the next round offers the remaining 6.
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, uintmax_t limit) {
    std::error_code failed;
    const auto status = std::filesystem::status(file, failed);
    // The size is checked before reading, so an oversized file is refused without being loaded.
    if (failed || !std::filesystem::is_regular_file(status) ||
        std::filesystem::file_size(file, failed) > limit || failed)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace orvane

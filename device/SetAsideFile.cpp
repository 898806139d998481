#include "SetAsideFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

// Plenty for a user who keeps every damaged copy; past it something else is wrong.
constexpr int kMostKeptCopies = 1000;

// Renames without ever replacing what is at `to`: a link then an unlink where
// the file system cannot rename that way.
int RenameKeeping(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

}  // namespace

std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file,
                                                         std::string& error) {
    for (int copy = 1; copy <= kMostKeptCopies; ++copy) {
        std::filesystem::path kept = file;
        kept += copy == 1 ? ".damaged" : ".damaged." + std::to_string(copy);
        const int failed = RenameKeeping(file, kept);
        if (failed == 0) return kept;
        if (failed != EEXIST) {
            error = "cannot rename " + file.string() + " to " + kept.string() + ": " + std::strerror(failed);
            return std::nullopt;
        }
    }
    error = "cannot set " + file.string() + " aside: " + std::to_string(kMostKeptCopies) +
            " damaged copies are kept beside it already";
    return std::nullopt;
}

}  // namespace orvane

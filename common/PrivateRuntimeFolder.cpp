/*
 * Picks the folder's path, creates it and then checks what really stands there, so the outcome of
 * mkdir itself does not matter.
 */
#include "PrivateRuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace orvane {

namespace {

std::string FolderName() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/Orvane2";
    return "/tmp/Orvane2-" + std::to_string(geteuid());
}

}  // namespace

std::optional<std::string> PrivateRuntimeFolder() {
    const std::string folder = FolderName();
    mkdir(folder.c_str(), 0700);  // an existing folder is checked below like a new one
    struct stat st {};
    // lstat does not follow a link, so a link to a proper folder still fails the S_ISDIR test.
    if (lstat(folder.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) return std::nullopt;
    return folder;
}

}  // namespace orvane

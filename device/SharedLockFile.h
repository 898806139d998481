// A lock file that several accounts open alike (those that may use the virtual
// mouse beside it), perhaps in a folder others may write to (a sticky one).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace orvane {

struct SharedLockFile {
    int fd = -1;            // -1 when the file cannot be used
    bool writable = false;  // opened for writing too; flock works either way
};

// Opens `path` as it is, for reading and writing or, when its owner keeps it
// read-only, for reading: it is never opened with O_CREAT, because root may
// not open another user's file in a sticky folder that way. Only when it is
// missing is it created, exclusively, with `mode` whatever the umask, so that
// the accounts it names can open it after us. A symbolic link, anything but a
// regular file, or a file with other names is refused with `whyNot` saying so.
SharedLockFile OpenSharedLockFile(const std::filesystem::path& path, mode_t mode, std::string& whyNot);

}  // namespace orvane

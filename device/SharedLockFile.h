// A lock file that every user of the machine and root open alike, in a folder
// any user may write to (a sticky one such as /run/lock). Nobody can make it
// unusable for others except by holding its lock.
#pragma once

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
// missing is it created, exclusively, with mode 0666 whatever the umask, so
// that every user can open it after us. A symbolic link, anything but a
// regular file, or a file with other names is refused with `whyNot` saying so.
SharedLockFile OpenSharedLockFile(const std::filesystem::path& path, std::string& whyNot);

}  // namespace orvane

// Files replaced whole: the new contents go to a fresh file beside the target,
// reach the disk, and the file then takes the target's name in one rename.
// Readers see the old file or the whole new one, a crash leaves no half-written
// file, and a link at the target's place is replaced, never written through.
// The store, the data folder, the INI writer and the programs all write so.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// How a replacement ended; after a failure errno says why.
enum class Replacement {
    Done,
    NotCreated,  // no temporary file could be made beside the target
    NotWritten,  // writing, flushing or renaming it failed
};

// Replaces `target` with what `writeContents(fd)` writes to the open temporary
// file, which tells whether it all went. The temporary's name starts with a dot
// and ends in ".tmp", so listings of the folder's files by their extension never
// offer it. The new file gets `mode`; without one, what the umask leaves of 0666,
// as for a file created in place. After a failure the target is as it was and
// no temporary file remains.
Replacement ReplaceFile(const std::filesystem::path& target, std::optional<mode_t> mode,
                        const std::function<bool(int fd)>& writeContents);

// Replaces `target` with `bytes`, as ReplaceFile; false when it failed.
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes,
                        std::optional<mode_t> mode);

// Writes all of `bytes` to `fd`, again after an interruption; false on an error.
bool WriteAll(int fd, std::string_view bytes);

// The bytes of a regular file of at most `limit` bytes; nothing otherwise.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, uintmax_t limit);

}  // namespace orvane

// Files replaced whole: the new contents go to a fresh file beside the target,
// which then takes the target's name in one rename. Readers see the old file or
// the whole new one, a crash leaves no half-written file, and a link at the
// target's place is replaced, never written through.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// False when the file could not be written; the target is then as it was.
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes, mode_t mode);

// The bytes of a regular file of at most `limit` bytes; nothing otherwise.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, uintmax_t limit);

}  // namespace orvane

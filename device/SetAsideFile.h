#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// Renames a damaged file beside itself, to "<name>.damaged" or, when that is
// taken, "<name>.damaged.2", ".3", ...: kept for the user, never replacing
// another kept file. The new path, or nothing with `error` saying why.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file,
                                                         std::string& error);

}  // namespace orvane

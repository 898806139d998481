#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace wendrel {

// Finds programs the way a shell would, in the folders of the PATH variable.
class ExecutableSearch {
public:
    // The first executable regular file called name in an absolute PATH folder.
    // Relative and empty PATH entries are skipped: they would name whatever the
    // current folder holds.
    static std::optional<std::filesystem::path> find(std::string_view name);
};

}  // namespace wendrel

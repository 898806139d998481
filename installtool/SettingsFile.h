#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wendrel {

// Setup.ini, changed one key at a time. The new contents replace the old file in
// one rename, so a crash or a full disk never leaves a half-written file behind.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path);

    // Sets section/key to value; creates the file when it does not exist. Returns
    // an empty text on success, else why the file was left as it was.
    std::string write(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::filesystem::path m_path;
};

}  // namespace wendrel

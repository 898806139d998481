#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

// An INI file such as Setup.ini, changed one key at a time; every other line
// stays byte for byte. The new contents replace the old file in one rename, so a
// crash or a full disk never leaves a half-written file behind. No Qt: Wendrel
// and the manager's language choice both write through it.
class IniFileWriter {
public:
    explicit IniFileWriter(std::filesystem::path path);

    // Sets section/key to value; creates the file when it does not exist. Returns
    // an empty text on success, else why the file was left as it was.
    std::string write(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::filesystem::path m_path;
};

}  // namespace orvane

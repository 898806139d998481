#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "FileTurn.h"

namespace orvane {

// An INI file such as Setup.ini, changed one key at a time; every other line
// stays byte for byte. The new contents replace the old file in one rename, so a
// crash or a full disk never leaves a half-written file behind. No Qt: Wendrel
// and the manager's language choice both write through it.
class IniFileWriter {
public:
    // A rewrite waits up to `wait` for another program's rewrite of the same
    // file to end (FileTurn), then gives up with an error.
    explicit IniFileWriter(std::filesystem::path path,
                           std::chrono::milliseconds wait = FileTurn::kDefaultWait);

    // Sets section/key to value; creates the file when it does not exist. Returns
    // an empty text on success, else why the file was left as it was.
    std::string write(std::string_view section, std::string_view key, std::string_view value) const;

    // Replaces the file's text by what `edit` makes of it; `edit` is given the
    // empty text when the file does not exist, and returns nothing to leave the
    // file untouched. Returns an empty text on success, else why the file was
    // left as it was.
    std::string rewrite(const std::function<std::optional<std::string>(std::string_view text)>& edit) const;

private:
    std::filesystem::path m_path;
    std::chrono::milliseconds m_wait;
};

}  // namespace orvane

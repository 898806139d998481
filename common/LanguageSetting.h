// The language the settings file names.
#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// "Language" of section "SystemInfo.Desc" in the INI file `settingsPath`, in UTF-8,
// at most 255 UTF-16 characters (a cut never splits a surrogate pair); "English"
// when the file or key is missing. The value names a folder under String/, so one
// holding a path separator or ".." counts as missing.
std::string ReadLanguage(const std::filesystem::path& settingsPath);

}  // namespace orvane

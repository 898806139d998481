#pragma once

#include <filesystem>

namespace orvane {

// Where and whether the diagnostic files are written: only in debug mode (a
// debug.xml beside the program), always into the program folder.
struct DumpSettings {
    bool debugMode = false;
    std::filesystem::path programFolder;
};

}  // namespace orvane

#pragma once

#include <cstdlib>
#include <filesystem>

// The program folder the build fills with the installation data. CTest passes
// its path; run by hand, the test uses the folder of the build it came from.
inline std::filesystem::path ProgramFolder() {
    const char* dir = std::getenv("ORVANE_PROGRAM_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(ORVANE_BUILT_PROGRAM_DIR);
}

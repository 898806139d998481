#pragma once

#include <cstdlib>
#include <filesystem>

// The program folder the build fills with the installation data; CTest passes
// its path to every test.
inline std::filesystem::path ProgramFolder() {
    const char* dir = std::getenv("ORVANE_PROGRAM_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("Orvane2");
}

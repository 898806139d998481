/*
 * Loads the program libraries from a temporary folder that holds neither and then only the first,
 * and expects each failure to name the library that is lacking.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ProgramModules.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

TEST(ProgramModules, SaysWhichLibraryIsMissing) {
    const fs::path empty = fs::temp_directory_path() / ("orvane-modules-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    ProgramModules modules;
    std::string error;
    EXPECT_FALSE(modules.Load(empty, error));
    EXPECT_NE(error.find("libTamsel.so"), std::string::npos) << error;

    // the HID library alone is not enough
    fs::copy_file(fs::path(std::getenv("ORVANE_PROGRAM_DIR")) / "libTamsel.so", empty / "libTamsel.so");
    error.clear();
    EXPECT_FALSE(modules.Load(empty, error));
    EXPECT_NE(error.find("libCaspel.so"), std::string::npos) << error;
    // The second Load fails as a whole yet leaves the HID library it did find loaded.
    EXPECT_TRUE(modules.Hid().Complete());
    fs::remove_all(empty);
}

}  // namespace

/*
 * Feeds the .fwm and .bmp files found directly in ORVANE_SAMPLE_MODEL_DIR to the firmware and logo
 * readers. Files with other extensions are passed over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FirmwareFile.h"
#include "LogoBitmap.h"

namespace orvane {
namespace {

// Every firmware file and logo shipped with the sample model must be accepted.
TEST(SampleModelFilesTest, FirmwareAndLogosOfTheSampleModelRead) {
    int firmwareFiles = 0, logos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_SAMPLE_MODEL_DIR)) {
        const auto& path = entry.path();
        if (path.extension() == ".fwm") {
            FirmwareImage image;
            EXPECT_EQ(LoadFirmwareFile(path, u"Orvane Talon", image), kFirmwareRead) << path;
            ++firmwareFiles;
        } else if (path.extension() == ".bmp") {
            LogoPage page{};
            EXPECT_TRUE(ConvertLogoBitmap(path, page.data())) << path;
            ++logos;
        }
    }
    // Without these minimum counts the test would also pass on a directory that holds no matching
    // files.
    EXPECT_GE(firmwareFiles, 1);
    EXPECT_GE(logos, 2);
}

}  // namespace
}  // namespace orvane

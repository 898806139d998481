/*
 * Runs whole firmware downloads against a simulated mouse on a virtual clock. The fixture loads a
 * sample image and a device record that knows the addresses of both the mouse and its loader. Each
 * run collects the reported codes, the last of which is the result. The tests then compare the
 * loader's memory with the image and check that the record names the mouse again, after failures
 * too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DeviceRecord.h"
#include "FirmwareDownload.h"
#include "FirmwareFile.h"
#include "VirtualClockMouse.h"

namespace orvane {
namespace {

using test::VirtualClockMouse;

// The loader answers under a product number of its own, so during a download the device leaves one
// address and appears at the other.
constexpr DeviceAddress kMouse{0x1209, 0x0001};
constexpr DeviceAddress kLoader{0x1209, 0x0002};

class FirmwareOnVirtualMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        record = DeviceRecord::Create(nullptr, kMouse.vendor, kMouse.product, {});
        record->LoaderVendorID = kLoader.vendor;
        record->LoaderProductID = kLoader.product;
        ASSERT_EQ(LoadFirmwareFile(ORVANE_SAMPLE_MODEL_DIR "/Talon_V2.10.fwm", u"Orvane Talon", image), kFirmwareRead);
        vm.mouse.SetStrict(true);
    }

    // Returns the codes in the order reported. The optional second reporter is called after each
    // code is stored, which lets a test change the mouse in the middle of a download.
    std::vector<int> Download(bool loaderMode, const DownloadReporter& also = {}) {
        std::vector<int> codes;
        FirmwareDownload(vm.EntryPoints(), vm, *record, image, loaderMode).Run([&](int code) {
            codes.push_back(code);
            if (also) also(code);
        });
        return codes;
    }

    bool MemoryHoldsImage() const {
        const auto& memory = vm.mouse.Loader().Firmware();
        for (size_t b = 0; b < kFirmwareBlocks; ++b) {
            const size_t at = b * kFirmwareBlockBytes;
            // A zero in the block map means that the image has no data for that block, so whatever
            // the memory holds there is not compared.
            if (image.blockMap[b] != 0 &&
                !std::equal(memory.begin() + long(at), memory.begin() + long(at + kFirmwareBlockBytes),
                            image.bytes.begin() + long(at)))
                return false;
        }
        return true;
    }

    VirtualClockMouse vm;
    std::unique_ptr<DeviceRecord> record;
    FirmwareImage image;
};

TEST_F(FirmwareOnVirtualMouseTest, SampleFirmwareLandsBlockForBlock) {
    const auto codes = Download(false);
    ASSERT_EQ(codes.back(), kDownloadFinished);
    // 97 blocks: the steps of 100/97 add up to just short of 100
    EXPECT_EQ(image.UsedBlockCount(), 97);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kDownloadOnePercent), 99);
    EXPECT_TRUE(MemoryHoldsImage());
    unsigned sum = 0;
    // Both ends are included, so the checksum byte is part of the sum, and the low byte of the
    // total must come to 0xAA.
    for (int a = image.checksumStart; a <= image.checksumPosition; ++a) sum += vm.mouse.Loader().Firmware()[size_t(a)];
    EXPECT_EQ(sum & 0xFF, 0xAAu);
    EXPECT_EQ(vm.mouse.Counters().early, 0);
    EXPECT_FALSE(vm.mouse.Loader().LoaderMode());
    EXPECT_TRUE(vm.mouse.Exists(kMouse, VirtualClockMouse::Now()));
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

TEST_F(FirmwareOnVirtualMouseTest, MouseAlreadyInLoaderMode) {
    // Sends the mouse into its loader before the download starts. The pause moves the virtual
    // clock on so that the loader has time to appear; the download is then told with true that it
    // starts there.
    vm.mouse.Set(kMouse, LoaderReport(kEnterLoader), VirtualClockMouse::Now());
    vm.Pause(2000);
    ASSERT_TRUE(vm.mouse.Exists(kLoader, VirtualClockMouse::Now()));
    EXPECT_EQ(Download(true).back(), kDownloadFinished);
    EXPECT_TRUE(MemoryHoldsImage());
}

TEST_F(FirmwareOnVirtualMouseTest, LoaderFaults) {
    struct Case {
        const char* what;
        std::function<void(VirtualFirmwareLoader::Behaviour&)> fault;
        int code;
    };
    const std::vector<Case> cases{
        {"busy for ever", [](auto& b) { b.busyForever = true; }, kDownloadEraseFailed},
        {"bad status", [](auto& b) { b.badStatus = true; }, kDownloadEraseFailed},
        {"loader never comes", [](auto& b) { b.stayAway = true; }, kDownloadFailed},
        {"slow restart", [](auto& b) { b.restartAbsenceMs = 4000 + 20 * 1000 + 500; }, kDownloadFailed},
    };
    for (const Case& c : cases) {
        // Each case gets a new mouse so that no fault carries over. The record is shared, so it
        // has to be back on the mouse's address after each case or the next would start from the
        // wrong one.
        VirtualClockMouse fresh;
        c.fault(fresh.mouse.Loader().Settings());
        std::vector<int> codes;
        FirmwareDownload(fresh.EntryPoints(), fresh, *record, image, false).Run([&](int code) { codes.push_back(code); });
        EXPECT_EQ(codes.back(), c.code) << c.what;
        EXPECT_EQ(record->DeviceID.Get(), kMouse) << c.what;
    }
}

TEST_F(FirmwareOnVirtualMouseTest, MouseThatNeverComesBackIsAWriteFailure) {
    const auto codes = Download(false, [&](int code) {
        // The first percent is reported once the loader is already there, so staying away now
        // affects only the restart after writing. That is why the memory is complete although the
        // download fails.
        if (code == kDownloadOnePercent) vm.mouse.Loader().Settings().stayAway = true;
    });
    EXPECT_EQ(codes.back(), kDownloadFailed);
    EXPECT_TRUE(MemoryHoldsImage());
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

// The failing report is number 1 + 1 + 6 + 33 + 4 = 45. The last term is 4 for the third data
// report because a block begins with one report that carries no data.
TEST_F(FirmwareOnVirtualMouseTest, FailedReportInsideABlock) {
    // EnterLoader, EraseFirmware, three status questions and answers, three blocks
    // of eleven reports, then the third data report of the fourth block
    vm.mouse.FailReport(1 + 1 + 3 * 2 + 3 * 11 + 4);
    EXPECT_EQ(Download(false).back(), kDownloadFailed);
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

}  // namespace
}  // namespace orvane

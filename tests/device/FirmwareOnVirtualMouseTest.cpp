/*
 * Runs whole firmware downloads of a sample image against a simulated mouse and checks the
 * reported codes and the loader's memory. The fixture prepares the image and a device record for
 * each test, Download drives FirmwareDownload through the mouse's link, and MemoryHoldsImage
 * compares the result. Pauses move the link's clock, which the tests hand to the mouse as the
 * current time. Faults are set on the mouse before or during a download, and the record must hold
 * the normal address again afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "DeviceRecord.h"
#include "FirmwareDownload.h"
#include "FirmwareFile.h"
#include "MouseStateFile.h"
#include "VirtualMouseLink.h"

namespace orvane {
namespace {

using test::VirtualMouseLink;

constexpr DeviceAddress kMouse{0x1209, 0x0001};
constexpr DeviceAddress kLoader{0x1209, 0x0002};

// A strict virtual mouse on a virtual clock.
struct ClockedMouse {
    ClockedMouse() { mouse.SetStrict(true); }
    // Declared before link, which is constructed from it; members are initialised in the order of
    // declaration.
    VirtualMouse mouse;
    VirtualMouseLink link{mouse};
};

class FirmwareOnVirtualMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        record = DeviceRecord::Create(nullptr, kMouse.vendor, kMouse.product, {});
        record->LoaderVendorID = kLoader.vendor;
        record->LoaderProductID = kLoader.product;
        ASSERT_EQ(LoadFirmwareFile(ORVANE_SAMPLE_MODEL_DIR "/Talon_V2.10.fwm", u"Orvane Talon", image),
                  kFirmwareRead);
    }

    // The last element is the download's result, hence codes.back() in the tests. Each code is
    // stored before `also` sees it; a test can use `also` to change the mouse in the middle of a
    // download.
    std::vector<int> Download(ClockedMouse& at, bool loaderMode, const DownloadReporter& also = {}) {
        std::vector<int> codes;
        FirmwareDownload(at.link.EntryPoints(), at.link, *record, image, loaderMode).Run([&](int code) {
            codes.push_back(code);
            if (also) also(code);
        });
        return codes;
    }

    // Compares just the blocks that blockMap marks; what memory holds elsewhere does not count.
    // Block b starts at byte b * kFirmwareBlockBytes in both the memory and the image.
    bool MemoryHoldsImage(const VirtualMouse& mouse) const {
        const auto& memory = mouse.Loader().Firmware();
        for (size_t b = 0; b < kFirmwareBlocks; ++b) {
            const size_t at = b * kFirmwareBlockBytes;
            if (image.blockMap[b] != 0 &&
                !std::equal(memory.begin() + long(at), memory.begin() + long(at + kFirmwareBlockBytes),
                            image.bytes.begin() + long(at)))
                return false;
        }
        return true;
    }

    std::unique_ptr<DeviceRecord> record;
    FirmwareImage image;
};

TEST_F(FirmwareOnVirtualMouseTest, SampleFirmwareLandsBlockForBlock) {
    ClockedMouse at;
    const auto codes = Download(at, false);
    ASSERT_EQ(codes.back(), kDownloadFinished);
    // 97 blocks: the steps of 100/97 add up to just short of 100
    EXPECT_EQ(image.UsedBlockCount(), 97);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kDownloadOnePercent), 99);
    EXPECT_TRUE(MemoryHoldsImage(at.mouse));
    // The range includes checksumPosition itself, and the low byte of the sum must come to 0xAA: a
    // total of 0x12AA passes, 0x12AB does not.
    unsigned sum = 0;
    for (int a = image.checksumStart; a <= image.checksumPosition; ++a)
        sum += at.mouse.Loader().Firmware()[size_t(a)];
    EXPECT_EQ(sum & 0xFF, 0xAAu);
    EXPECT_EQ(at.mouse.Counters().early, 0);
    EXPECT_FALSE(at.mouse.Loader().LoaderMode());
    EXPECT_TRUE(at.mouse.Exists(kMouse, at.link.now));
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

TEST_F(FirmwareOnVirtualMouseTest, FirmwareSurvivesTheStateFile) {
    ClockedMouse at;
    ASSERT_EQ(Download(at, false).back(), kDownloadFinished);
    const auto file =
        std::filesystem::temp_directory_path() / ("orvane-firmware-state-" + std::to_string(::getpid()));
    ASSERT_TRUE(MouseStateFile(file).Save(at.mouse));
    VirtualMouse restarted;
    std::string error;
    ASSERT_TRUE(MouseStateFile(file).Load(restarted, error)) << error;
    std::filesystem::remove(file);
    EXPECT_TRUE(MemoryHoldsImage(restarted));
    EXPECT_TRUE(restarted.Loader().Firmware() == at.mouse.Loader().Firmware());
}

// A download that broke off leaves the loader between blocks or inside one,
// after the block's command and some of its data reports.
TEST_F(FirmwareOnVirtualMouseTest, MouseAlreadyInLoaderModeEvenInsideABlock) {
    // -1 sends no block command, 0 sends the command alone, and 5 and 9 stop inside the block's
    // ten data reports, 9 being one short of the end.
    for (int blockReportsSent : {-1, 0, 5, 9}) {
        ClockedMouse at;
        at.mouse.Set(kMouse, LoaderReport(kEnterLoader), at.link.now);
        at.link.Pause(2000);
        ASSERT_TRUE(at.mouse.Exists(kLoader, at.link.now));
        if (blockReportsSent >= 0) at.mouse.Set(kLoader, WriteBlockReport(0x0400), at.link.now);
        for (int r = 0; r < blockReportsSent; ++r) {
            at.link.Pause(kLoaderReportPauseMs);
            at.mouse.Set(kLoader, Report{kReportId, 0x11, 0x22}, at.link.now);
        }
        at.link.Pause(kBetweenBlocksPauseMs);
        EXPECT_EQ(Download(at, true).back(), kDownloadFinished) << blockReportsSent;
        EXPECT_TRUE(MemoryHoldsImage(at.mouse)) << blockReportsSent;
        EXPECT_EQ(at.mouse.Counters().early, 0) << blockReportsSent;
    }
}

TEST_F(FirmwareOnVirtualMouseTest, LoaderFaults) {
    struct Case {
        const char* what;
        std::function<void(VirtualFirmwareLoader::Behaviour&)> fault;
        int code;
    };
    // The slow restart comes to 24500 ms and must end like a loader that stays away altogether.
    const std::vector<Case> cases{
        {"busy for ever", [](auto& b) { b.busyForever = true; }, kDownloadEraseFailed},
        {"bad status", [](auto& b) { b.badStatus = true; }, kDownloadEraseFailed},
        {"loader never comes", [](auto& b) { b.stayAway = true; }, kDownloadFailed},
        {"slow restart", [](auto& b) { b.restartAbsenceMs = 4000 + 20 * 1000 + 500; }, kDownloadFailed},
    };
    // A new mouse each time keeps one fault out of the next case. The record is shared, so an
    // address left wrong by a failed download would show.
    for (const Case& c : cases) {
        ClockedMouse at;
        c.fault(at.mouse.Loader().Settings());
        EXPECT_EQ(Download(at, false).back(), c.code) << c.what;
        EXPECT_EQ(record->DeviceID.Get(), kMouse) << c.what;
    }
}

TEST_F(FirmwareOnVirtualMouseTest, MouseThatNeverComesBackIsAWriteFailure) {
    ClockedMouse at;
    // Set before the start, stayAway would keep the loader from appearing, as in LoaderFaults. At
    // the first percent the loader is already being written, so the fault hits the return to
    // normal mode: the image is complete, yet the result is a failure.
    const auto codes = Download(at, false, [&](int code) {
        if (code == kDownloadOnePercent) at.mouse.Loader().Settings().stayAway = true;
    });
    EXPECT_EQ(codes.back(), kDownloadFailed);
    EXPECT_TRUE(MemoryHoldsImage(at.mouse));
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

TEST_F(FirmwareOnVirtualMouseTest, FailedReportInsideABlock) {
    ClockedMouse at;
    // EnterLoader, EraseFirmware, three status questions and answers, three blocks
    // of eleven reports, then the third data report of the fourth block
    at.mouse.FailReport(1 + 1 + 3 * 2 + 3 * 11 + 4);
    // The failing report is number 45: 41 up to the end of the third block, then the fourth
    // block's command and three data reports. That block stays incomplete, so the memory must not
    // match.
    EXPECT_EQ(Download(at, false).back(), kDownloadFailed);
    EXPECT_FALSE(MemoryHoldsImage(at.mouse));
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

}  // namespace
}  // namespace orvane

/*
 * Checks the text files written in debug mode: page dumps made during transfers, and the dump of a
 * whole profile image. The fixture gives each test its own folder and a small model; the tests
 * then drive DeviceRecord, PageTransfer and DiagnosticDumps with the same settings and compare the
 * files with the expected text. They also cover when files must be absent: outside debug mode, and
 * after a new record has removed the old dumps of its mouse.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DeviceRecord.h"
#include "DiagnosticDumps.h"
#include "FakePelmar.h"
#include "MouseAnswers.h"
#include "PageTransfer.h"
#include "RecordingHid.h"

using namespace orvane;
using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Dumps : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("orvane-dumps-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        settings = {true, folder};
        // One profile with one page and two buttons keeps the expected dump short, and gives the
        // mouse only pages 0 and 1.
        files.model = {1, 1, 2};
        files.images[u"__working.xml"] = PatternImage(files.model, 0);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    DumpSettings settings;
    FakePelmar::Files files;
};

TEST_F(Dumps, PageDumpsShowEachSegmentAsTwoLinesOf32Bytes) {
    const auto record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, settings);
    RecordingHid hid;
    PageTransfer transfer(hid.EntryPoints(), hid, settings);
    std::array<uint8_t, kPageBytes> page{};
    // Segment 0 holds 00 to 3f, so a byte printed in the wrong place is visible at once. Byte 64
    // is the first of segment 1 and marks where that one starts.
    for (int i = 0; i < 64; ++i) page[size_t(i)] = uint8_t(i);
    page[64] = 0xFF;
    ASSERT_TRUE(transfer.WriteSegments(*record, page.data(), 1, 2));

    std::string expected = "Segment 0: \n";
    for (int line = 0; line < 2; ++line) {
        for (int i = 0; i < 32; ++i) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "%02x", 32 * line + i);
            expected += byte;
            // Byte 15 is followed by a dash that splits the line in half, and byte 31 ends the
            // line.
            expected += i == 15 ? " - " : i == 31 ? "\n" : " ";
        }
    }
    expected += "\nSegment 1: \nff";
    EXPECT_EQ(Slurp(folder / "PageW_VID1209_01.dat").substr(0, expected.size()), expected);

    // Writing a single segment to the same page shows that the file is started afresh: the older
    // text for segment 1 must be gone.
    ASSERT_TRUE(transfer.WriteSegments(*record, page.data(), 1, 1));
    EXPECT_EQ(Slurp(folder / "PageW_VID1209_01.dat").find("Segment 1"), std::string::npos)
        << "emptied per call";

    MouseAnswers mouse(hid);
    mouse.pages[1] = page;
    hid.answer = [&](Report& r) { return mouse(r); };
    hid.Reset();
    // A segment takes 11 calls, so call 16 fails partway through segment 1, after segment 0 has
    // been read and dumped. The reset comes first because the writes above went through the same
    // hid.
    hid.failCall = 11 + 5;  // in the second segment
    EXPECT_FALSE(transfer.ReadSegments(*record, page.data(), 1, 2));
    const std::string read = Slurp(folder / "PageR_VID1209_01.dat");
    EXPECT_NE(read.find("Segment 0: \n00 01 02"), std::string::npos);
    EXPECT_EQ(read.find("Segment 1"), std::string::npos) << "only segments read in full";
}

TEST_F(Dumps, NothingIsWrittenOutsideDebugMode) {
    // Debug mode is switched off before the record and the transfer are made, since both are given
    // these settings. The folder stays set, so an empty folder shows that the flag alone prevents
    // the files.
    settings.debugMode = false;
    const auto record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, settings);
    RecordingHid hid;
    PageTransfer transfer(hid.EntryPoints(), hid, settings);
    std::array<uint8_t, kPageBytes> page{};
    ASSERT_TRUE(transfer.WriteSegments(*record, page.data(), 0, 2));
    EXPECT_FALSE(DiagnosticDumps(settings).DumpImage(*record));
    EXPECT_TRUE(fs::is_empty(folder));
}

// Creating the record removes the dumps named after its own vendor ID, for the pages it has. Page
// 2 lies beyond this model's two pages and VID0912 belongs to another vendor, so both files stay.
TEST_F(Dumps, StaleFilesOfTheMouseGoWhenItsRecordIsMadeInDebugMode) {
    for (const char* name : {"PageW_VID1209_00.dat", "PageR_VID1209_01.dat", "Profile_VID1209.dat",
                             "PageW_VID1209_02.dat", "PageW_VID0912_00.dat"})
        std::ofstream(folder / name) << "old";
    DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, settings);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"PageW_VID0912_00.dat", "PageW_VID1209_02.dat"}))
        << "pages 0 and 1 of this mouse only";
}

// The working image is changed before the record is created, because creation is when the record
// reads it. It is cleared first so that only the fields set here show up as non-zero in the dump.
TEST_F(Dumps, ImageDumpListsDescriptionHeaderProfilesAndSteps) {
    auto& working = files.images[u"__working.xml"];
    std::fill(working.begin(), working.end(), 0);
    DeviceHeader* header = DeviceHeaderOf(working.data());
    header->VendorID = 0x1209;
    header->ProductID = 0x0001;
    header->FirmwareVer = 0x12;
    ProfileHeaderOf(working.data(), 2, 0)->X_Rate = 0x10;
    ButtonHeader* button = ButtonHeaderOf(working.data(), 2, 0, 1);
    // The dump shows the two halves of this value apart: 0x45 appears as mode 40 and function 05.
    button->FunID = 0x45;
    // 0x86 is the 0x80 flag plus 6 units, and 12345 prints as 3039 in hex. Six units make one
    // hour; 123450 ms make 2 min 3.450 s.
    button->Steps[0] = {0x04, 0x86, 12345};  // make, 6 ten-minute units: 1 h 2 min 3.450 s
    const auto record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, settings);
    ASSERT_TRUE(DiagnosticDumps(settings).DumpImage(*record));
    const std::string text = Slurp(folder / "Profile_VID1209.dat");

    const std::string start =
        "==================== __deviceInfo =========================\n"
        "device name         : Test Mouse\n"
        "type                : \n"
        "profile number      : 01\n"
        "page number         : 01\n"
        "button number       : 02\n"
        "interface number    : 01\n"
        "component number    : 01\n"
        "\n"
        "==================== __working =========================\n"
        "DEVICE HEADER       : \n"
        " vendor ID          : 1209\n"
        " product ID         : 0001\n"
        " firmware ver       : 12\n"
        " hardware ver       : 00\n"
        " dummy              : 00 00 00 00 00 00  \n"
        "\n"
        "==================== profile 01  =========================\n"
        "PROFILE HEADER 00   : \n"
        " profile index      : 00\n"
        " dpi                : 00\n"
        " sensor poll rate   : 00\n"
        " X_rate             : 10\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    const std::string button1 =
        "---------------------\n"
        "BUTTON HEADER 01    : \n"
        "button index: 00 function index: 45 function ext: 00 button size: 00\n"
        "(BTN mode:40-Toggle   Click, Fun ID:05)\n"
        "  UsgID  Usg mini-sec  \n"
        "   04     86   3039   (MK/BK:80, Ten:06, => 01hr 02min 03.450sec)\n"
        "   00     00   0000   (MK/BK:00, Ten:00, => 00hr 00min 00.000sec)\n";
    // Searched for instead of compared at a fixed place, because the text of button 0 comes before
    // it.
    EXPECT_NE(text.find(button1), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), ")\n\n") << "an empty line after the profile's last button";
}

}  // namespace

// orvanectl firmware and logo from a program folder of their own against the
// vmouse program, in real time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <thread>

#include "FirmwareFile.h"
#include "HexText.h"
#include "LineClient.h"
#include "LogoBitmap.h"
#include "ProgramRun.h"
#include "SRecordText.h"
#include "VmouseProcess.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::LineClient;
using test::ProgramResult;

// Read once when the program starts. Without the variable the built program is looked for in the
// current directory.
const fs::path kBuiltFolder = std::getenv("ORVANE_PROGRAM_DIR") ? std::getenv("ORVANE_PROGRAM_DIR") : ".";
const std::string kModel = "Database/VID1209_PID0001";
// Written just as ReportsSeen gives a line, the kind and then the eight bytes in lower-case hex,
// so the two can be compared as strings.
const std::string kEnterLoader = "set 050c010100000000";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each test runs the real orvanectl from a copy of the program folder, so the files it adds to the
// database stay out of the built one. The mouse is a process of its own with two ways in: the
// program reaches it through TAMSEL_DEVICE, and the test asks it about its state over the control
// connection.
class DownloadsEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        folder = mouse.folder / "program";
        fs::create_directories(folder / "Database");
        for (const char* file : {"orvanectl", "libTamsel.so", "libCaspel.so"})
            fs::copy_file(kBuiltFolder / file, folder / file);
        fs::copy(kBuiltFolder / "Database", folder / "Database", fs::copy_options::recursive);
        std::string error;
        // The mouse must be running before the client is made, because the client connects to its
        // socket.
        ASSERT_TRUE(mouse.Start(kBuiltFolder, {}, error)) << error;
        control = std::make_unique<LineClient>(mouse.Socket());
        // a report that comes before its pause is refused, so it fails the command that sent it
        ASSERT_EQ(Mouse("strict on"), "ok");
    }

    ProgramResult Ctl(const std::vector<std::string>& args) {
        return test::RunProgram(folder / "orvanectl", args,
                                {"TAMSEL_DEVICE=virtual:" + mouse.Socket().string()});
    }
    std::string Mouse(const std::string& request) { return control->Ask(request); }
    std::vector<std::string> ReportsSeen() {
        std::vector<std::string> reports;
        // The answer is "ok " and a count, hence the step over three characters, and that many
        // lines follow. All of them have to be read here, or the next request would get a log line
        // as its answer.
        const int count = std::atoi(Mouse("log").c_str() + 3);
        for (int i = 0; i < count; ++i) {
            std::istringstream line(control->ReadLine().value_or(""));
            // The time differs from run to run and is dropped. Kind and report are enough to
            // compare.
            std::string time, kind, report;
            line >> time >> kind >> report;
            reports.push_back(kind + " " + report);
        }
        return reports;
    }
    std::string Block(int block) { return Mouse("firmware-block " + std::to_string(block)); }
    // Puts the mouse into its loader as if a download had broken off.
    void EnterLoader() {
        // The mouse is gone for 200 ms while it restarts, so the pause of 300 ms below outlasts it
        // and the state can be checked. The log is cleared at the end so that this EnterLoader
        // report is not taken for one sent by the program under test.
        ASSERT_EQ(Mouse("restart-absence 200"), "ok");
        ASSERT_EQ(Mouse("set 1209 0001 050c010100000000"), "ok");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(Contains(Mouse("state"), "mode=loader"));
        ASSERT_EQ(Mouse("clear-log"), "ok");
    }

    test::VmouseProcess mouse{"downloads-e2e"};
    fs::path folder;
    std::unique_ptr<LineClient> control;
};

// 80 bytes (or `size`) from 0x0100 and the checksum byte after them: blocks 4
// and 5 at the default size.
struct SmallFirmware {
    std::vector<uint8_t> data;
    explicit SmallFirmware(size_t size = 80) : data(size) {
        // The bytes count up from 0x30 and wrap after 0xFF, so neighbouring blocks of a larger
        // file still hold definite, uneven data.
        std::iota(data.begin(), data.end(), uint8_t(0x30));
    }

    // Writes a header record, data records of 16 bytes each and an end record. The size must be a
    // multiple of 16, as 80 and 768 are, or the last record would read past the end of the data.
    void Write(const fs::path& path) const {
        std::ofstream out(path);
        out << test::Header(0x0100, "4F7276616E652054616C6F6E");
        for (size_t at = 0; at < data.size(); at += 16)
            out << test::Record('1', unsigned(0x0100 + at),
                                {data.begin() + long(at), data.begin() + long(at) + 16});
        out << test::Record('9', unsigned(0x0100 + data.size()), {});
    }
    // Right only for the default 80 bytes, which cover 0x0100 to 0x014F. Block 4 (0x0100 to
    // 0x013F) is all data. Block 5 begins at 0x0140, so it has 16 bytes of data, the checksum at
    // 0x10 and 0xFF after it.
    std::string ExpectedBlock(int block) const {
        std::vector<uint8_t> bytes(64, 0xFF);
        const size_t first = size_t(block) * 64;
        for (size_t i = 0; i < 64; ++i)
            if (first + i >= 0x100 && first + i < 0x150) bytes[i] = data[first + i - 0x100];
        if (block == 5) {
            // The checksum brings the sum of all bytes to 0xAA in its low eight bits. The 80 bytes
            // from 0x30 to 0x7F add up to 7000, which is 0x1B58, so the checksum is 0xAA - 0x58 =
            // 0x52.
            const unsigned sum = std::accumulate(data.begin(), data.end(), 0u);
            bytes[0x10] = uint8_t(0xAA - sum);
        }
        return "ok " + ToHex(bytes.data(), bytes.size());
    }
};

TEST_F(DownloadsEndToEnd, FirmwareLandsBlockForBlock) {
    const SmallFirmware firmware;
    firmware.Write(folder / kModel / "Small.fwm");
    const auto r = Ctl({"firmware", "Small.fwm"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "2 blocks")) << r.output;
    EXPECT_TRUE(Contains(r.output, "100%")) << r.output;
    EXPECT_TRUE(Contains(r.output, "download finished")) << r.output;
    EXPECT_EQ(Block(4), firmware.ExpectedBlock(4));
    EXPECT_EQ(Block(5), firmware.ExpectedBlock(5));
    // The block after the last one written reads as 64 bytes of 0xFF, which is 128 digits: nothing
    // was written beyond the file.
    EXPECT_EQ(Block(6), "ok " + std::string(128, 'f'));
    EXPECT_TRUE(Contains(Mouse("state"), "mode=normal")) << "back in normal mode";
    EXPECT_TRUE(Contains(Mouse("counters"), "early=0 refused=0"));
    const auto reports = ReportsSeen();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), kEnterLoader);
    EXPECT_EQ(reports.back(), "set 050c010600000000") << "ExitLoader last";
}

// The file lies outside the model's folder and is given by its full path. As the mouse is already
// in its loader, the program must not send EnterLoader again.
TEST_F(DownloadsEndToEnd, MouseFoundOnlyInLoaderModeTakesAPath) {
    EnterLoader();
    const SmallFirmware firmware;
    firmware.Write(mouse.folder / "elsewhere.fwm");
    const auto r = Ctl({"firmware", (mouse.folder / "elsewhere.fwm").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "loader mode")) << r.output;
    EXPECT_EQ(Block(5), firmware.ExpectedBlock(5));
    const auto reports = ReportsSeen();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), kEnterLoader), 0);
}

// A download killed inside a block leaves the mouse in its loader, taking every
// report as that block's data; the next download must still write the file.
TEST_F(DownloadsEndToEnd, ADownloadKilledInsideABlockIsFollowedByOneThatLands) {
    ASSERT_EQ(Mouse("restart-absence 200"), "ok");
    // Twelve blocks of data from 0x0100 fill blocks 4 to 15, and the checksum falls into block 16.
    // A longer download gives the loop below more chances to stop it inside a block.
    SmallFirmware(64 * 12).Write(folder / kModel / "Medium.fwm");
    const pid_t killed = test::StartProgram(folder / "orvanectl", {"firmware", "Medium.fwm"},
                                            {"TAMSEL_DEVICE=virtual:" + mouse.Socket().string()});
    ASSERT_GT(killed, 0);
    // stopped at whatever point it reached, until that point is inside a block
    // with at least one report of it still to come, however the timing falls
    bool insideABlock = false;
    for (int tries = 0; tries < 5000 && !insideABlock; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        // The program is frozen before the log is read, so it cannot send more while the decision
        // is made. WUNTRACED makes waitpid return for a stopped child as well as for one that has
        // ended.
        kill(killed, SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(killed, &status, WUNTRACED), killed);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the download ended before it could be stopped";
        const auto reports = ReportsSeen();
        // Searching from the end finds the start of the latest block, and the distance from rbegin
        // is the number of reports that came after it. Ten data reports make a block, so eight
        // seen and one on its way still leave one unsent.
        const auto block = std::find_if(reports.rbegin(), reports.rend(), [](const std::string& r) {
            return r.rfind("set 050c010440", 0) == 0;
        });
        // one report may still be on its way: at most eight of the ten seen
        insideABlock = block != reports.rend() && block - reports.rbegin() <= 8;
        // Between blocks the program is let go on and tried again. Once it is inside one it stays
        // frozen until it is killed.
        if (!insideABlock) kill(killed, SIGCONT);
    }
    // SIGKILL also ends a stopped process, and the second waitpid collects it, so that no part of
    // the first download runs beside the next.
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    ASSERT_TRUE(insideABlock);
    ASSERT_TRUE(Contains(Mouse("state"), "mode=loader"));

    // The same command is simply given again, with no help from the test in getting the mouse out
    // of the open block.
    const auto r = Ctl({"firmware", "Medium.fwm"});
    ASSERT_EQ(r.status, 0) << r.output;
    FirmwareImage file;
    ASSERT_EQ(LoadFirmwareFile(folder / kModel / "Medium.fwm", u"Orvane Talon", file), kFirmwareRead);
    for (size_t b = 0; b < kFirmwareBlocks; ++b) {
        // Only the blocks that the file uses are compared. The expected bytes come from the loaded
        // image because ExpectedBlock fits just the 80-byte file.
        if (file.blockMap[b] == 0) continue;
        EXPECT_EQ(Block(int(b)),
                  "ok " + ToHex(file.bytes.data() + b * kFirmwareBlockBytes, kFirmwareBlockBytes))
            << "block " << b;
    }
    EXPECT_TRUE(Contains(Mouse("state"), "mode=normal"));
    EXPECT_TRUE(Contains(Mouse("counters"), "early=0 refused=0"));
}

TEST_F(DownloadsEndToEnd, MouseThatNeverComesBackIsAWriteFailure) {
    EnterLoader();
    // Switched on after EnterLoader, which needs the mouse to come back as a loader. What fails is
    // then the return that the download itself waits for.
    ASSERT_EQ(Mouse("stay-away on"), "ok");
    SmallFirmware().Write(folder / kModel / "Small.fwm");
    const auto r = Ctl({"firmware", "Small.fwm"});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, "writing the firmware to the mouse failed")) << r.output;
}

TEST_F(DownloadsEndToEnd, RefusedFilesNeverTouchTheMouse) {
    // One file is well formed but carries another name in its header, the other stops after two
    // bytes. Together with the cases below, file, model, profile number and arguments are each
    // refused with their own message.
    std::ofstream(folder / kModel / "Other.fwm")
        << test::Header(0, "4F74686572") << test::Record('1', 0, {1});
    std::ofstream(folder / kModel / "Broken.bmp") << "BM";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"firmware", "Other.fwm"}, "is not a firmware file for the Orvane Talon"},
        {{"firmware", "Missing.fwm"}, "cannot open the firmware file"},
        {{"firmware", "Talon_V2.10.fwm", "--device", "1209:0003"}, "offers no firmware update"},
        {{"logo", "Broken.bmp", "--profile", "1"}, "is not a 128 x 32 bitmap"},
        {{"logo", "Talon.bmp", "--profile", "6"}, "the model has profiles 1 to 5"},
        {{"logo", "Talon.bmp"}, "logo needs --profile N or --profile all"},
    };
    for (const Case& c : cases) {
        const auto r = Ctl(c.args);
        EXPECT_NE(r.status, 0) << c.args[1];
        EXPECT_TRUE(Contains(r.output, c.says)) << r.output;
    }
    // The log has been kept through all six runs, so one look at the end covers every refusal.
    EXPECT_TRUE(ReportsSeen().empty());
}

TEST_F(DownloadsEndToEnd, LogoOfOneProfileAndOfAll) {
    // A bitmap of 128 x 32 at one bit a pixel is 512 bytes, which is the 1024 digits of a page in
    // the answers below.
    LogoPage talon{}, crosshair{};
    ASSERT_TRUE(ConvertLogoBitmap(folder / kModel / "Talon.bmp", talon.data()));
    ASSERT_TRUE(ConvertLogoBitmap(folder / kModel / "Crosshair.bmp", crosshair.data()));
    const auto page = [&](int n) { return Mouse("page " + std::to_string(n)); };

    auto r = Ctl({"logo", "Talon.bmp", "--profile", "3"});
    ASSERT_EQ(r.status, 0) << r.output;
    // Logo pages start at 32 and the profiles on the command line at 1, so profile 3 is page 32 +
    // 3 - 1 = 34. The mouse counts from 0 and reports it as active=2.
    EXPECT_EQ(page(34), "ok " + ToHex(talon.data(), talon.size()));
    EXPECT_EQ(page(33), "ok " + std::string(1024, '0')) << "no other logo page";
    EXPECT_TRUE(Contains(Mouse("state"), "active=2")) << "the chosen profile shows its logo";

    r = Ctl({"logo", "Crosshair.bmp", "--profile", "all"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "all 5 profiles")) << r.output;
    // The five profiles take pages 32 to 36. Page 37 must remain zero, which shows that the loop
    // stops at the model's own count.
    for (int p = 32; p < 37; ++p) EXPECT_EQ(page(p), "ok " + ToHex(crosshair.data(), crosshair.size())) << p;
    EXPECT_EQ(page(37), "ok " + std::string(1024, '0'));
    EXPECT_TRUE(Contains(Mouse("state"), "active=2")) << "all profiles keep the active one";
    EXPECT_TRUE(Contains(Mouse("counters"), "early=0 refused=0"));
}

}  // namespace
}  // namespace orvane

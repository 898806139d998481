// What goes over the wire, under test as data: a recording of every main
// command, made once from the strict virtual mouse and kept beside this test,
// is replayed against today's orvanectl. A change of the reports a command
// sends fails here, naming the first report that differs.
//
// ORVANE_REMAKE_RECORDINGS=1 makes the recordings anew from the strict mouse
// instead (tools/make-recordings).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "CtlFixture.h"
#include "RecordedReport.h"

using namespace orvane;
using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

const fs::path kRecordings = ORVANE_RECORDINGS_DIR;

struct RecordedCommand {
    const char* name;
    std::vector<std::string> args;
    const char* profileFile = nullptr;  // put into the model folder first
    bool madeInVm = false;              // through the kernel's hidraw (tools/make-recordings --vm)
};

std::ostream& operator<<(std::ostream& out, const RecordedCommand& command) { return out << command.name; }

// Every main command, each from the shipped working file and a mouse holding
// it (vm-dpi through the uhid mouse in the VM test's machine, where the
// reports crossed the kernel's hidraw); faster.xml is the working file with profile 2's rates and a macro key
// of profile 3 changed, so that apply writes a header page and a button page.
const RecordedCommand kCommands[] = {
    {"status", {"status"}},
    {"read", {"read"}},
    {"apply", {"apply", "faster.xml"}, "faster.xml"},
    {"write-all", {"write-all"}},
    {"profile", {"profile", "3"}},
    {"dpi", {"--profile", "2", "dpi", "1300"}},
    {"button", {"--profile", "2", "button", "4", "key", "F5"}},
    {"firmware", {"firmware", (kRecordings / "small.fwm").string()}},
    {"logo", {"--profile", "1", "logo", "Talon.bmp"}},
    {"vm-dpi", {"--profile", "2", "dpi", "1300"}, nullptr, true},
};

std::vector<RecordedReport> ReadRecording(const fs::path& file) {
    std::ifstream in(file);
    std::string error;
    auto reports = ParseRecording(in, error);
    EXPECT_TRUE(reports) << file << ": " << error;
    return reports.value_or(std::vector<RecordedReport>{});
}

class Recorded : public CtlFixture {
protected:
    Recorded() : CtlFixture("orvanectl-recorded") {}

    void StartStrictMouse() {
        std::string error;
        ASSERT_TRUE(mouse.Start(kBuiltFolder, {"--from-profile", working.string(), "--strict"}, error))
            << error;
        control = std::make_unique<LineClient>(mouse.Socket());
    }
    void StartReplay(const fs::path& recording) {
        std::string error;
        ASSERT_TRUE(mouse.StartReplay(kBuiltFolder, recording, error)) << error;
        control = std::make_unique<LineClient>(mouse.Socket());
    }
    void StopMouse() {
        control.reset();
        mouse.Stop();
    }
    // "ok next=N total=M differed=0 early=0" once the whole recording was replayed.
    static std::string Replayed(size_t total) {
        return "ok next=" + std::to_string(total + 1) + " total=" + std::to_string(total) +
               " differed=0 early=0";
    }
};

class RecordedCommands : public Recorded, public testing::WithParamInterface<RecordedCommand> {};

TEST_P(RecordedCommands, ReplayLetsTheCommandSucceedReportForReport) {
    MakeProgramFolder();
    const RecordedCommand& command = GetParam();
    if (command.profileFile)
        fs::copy_file(kRecordings / command.profileFile, working.parent_path() / command.profileFile);
    const fs::path recording = kRecordings / (std::string(command.name) + ".rec");
    if (std::getenv("ORVANE_REMAKE_RECORDINGS")) {
        if (command.madeInVm) GTEST_SKIP() << "made in the VM";
        StartStrictMouse();
        std::vector<std::string> args = {"--record", recording.string()};
        args.insert(args.end(), command.args.begin(), command.args.end());
        const CtlRun run = RunCtl(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(Mouse("counters").find(" refused=0 "), std::string::npos);
        return;
    }
    const auto reports = ReadRecording(recording);
    ASSERT_FALSE(reports.empty()) << recording;
    StartReplay(recording);
    const CtlRun run = RunCtl(command.args);
    EXPECT_EQ(run.status, 0) << run.err << Slurp(mouse.ErrorFile());
    EXPECT_EQ(Mouse("replay"), Replayed(reports.size())) << Slurp(mouse.ErrorFile());
}

INSTANTIATE_TEST_SUITE_P(EveryMainCommand, RecordedCommands, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<RecordedCommand>& info) {
                             return std::regex_replace(info.param.name, std::regex("-"), "_");
                         });

// The first report at which two recordings differ, from 0; the shorter one's
// length when one is the start of the other.
size_t FirstDifference(const std::vector<RecordedReport>& a, const std::vector<RecordedReport>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i].kind == b[i].kind && a[i].report == b[i].report) ++i;
    return i;
}

std::string Hex(const Report& report) {
    std::ostringstream text;
    for (uint8_t byte : report) {
        static constexpr char kDigits[] = "0123456789abcdef";
        text << kDigits[byte >> 4] << kDigits[byte & 0xF];
    }
    return text.str();
}

TEST_F(Recorded, ADpiRecordingLetsTheSameCommandSucceedAndAnotherFailAtItsFirstDifferingReport) {
    MakeProgramFolder();
    const std::string original = Slurp(working);
    const auto restoreWorkingFile = [&] {
        std::ofstream(working, std::ios::binary | std::ios::trunc) << original;
    };
    const fs::path dpi1300 = mouse.folder / "dpi1300.rec";
    const fs::path dpi1400 = mouse.folder / "dpi1400.rec";
    for (const auto& [path, dpi] : {std::pair{dpi1300, "1300"}, std::pair{dpi1400, "1400"}}) {
        StartStrictMouse();
        const CtlRun run = RunCtl({"--record", path.string(), "--profile", "2", "dpi", dpi});
        ASSERT_EQ(run.status, 0) << run.err;
        StopMouse();
        restoreWorkingFile();
    }
    const auto recorded = ReadRecording(dpi1300);
    ASSERT_FALSE(recorded.empty());

    StartReplay(dpi1300);
    CtlRun run = RunCtl({"--profile", "2", "dpi", "1300"});
    EXPECT_EQ(run.status, 0) << run.err << Slurp(mouse.ErrorFile());
    EXPECT_EQ(Mouse("replay"), Replayed(recorded.size()));
    EXPECT_EQ(Slurp(mouse.ErrorFile()), "");
    StopMouse();
    restoreWorkingFile();

    const auto other = ReadRecording(dpi1400);
    const size_t differs = FirstDifference(recorded, other);
    ASSERT_LT(differs, std::min(recorded.size(), other.size()));
    StartReplay(dpi1300);
    run = RunCtl({"--profile", "2", "dpi", "1400"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Slurp(mouse.ErrorFile()), "replay: report " + std::to_string(differs + 1) + ": expected " +
                                            Hex(recorded[differs].report) + ", got " +
                                            Hex(other[differs].report) + "\n");
    // after the difference the mouse is gone: nothing more is answered
    EXPECT_EQ(Mouse("exist 1209 0001"), "fail");
    EXPECT_EQ(Mouse("get 1209 0001 0500000000000000"), "fail");
    EXPECT_NE(Mouse("replay").find("differed=1"), std::string::npos);
}

}  // namespace

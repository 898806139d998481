// orvanectl from a program folder of its own against the vmouse program, in
// real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CtlFixture.h"
#include "ProgramRun.h"

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// Replaces the first occurrence of `from`, which must be there.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    // A missing `from` fails the test but does not stop it: ASSERT_ needs a function that returns
    // void, so the text comes back unedited instead.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each test runs the built program as a child process and judges it from three sides: its exit
// status and output, the reports the mouse logged, and the files left in the folder. Status 0 is
// success and 1 a refusal or failure; 3 is what the status command gives for a mouse still empty.
class Orvanectl : public CtlFixture {
protected:
    Orvanectl() : CtlFixture("orvanectl-e2e") {}
    void SetUp() override { StartInProgramFolder(); }

    ProgramResult Ctl(const std::vector<std::string>& args) {
        return RunProgram(folder / "orvanectl", args, {"TAMSEL_DEVICE=virtual:" + mouse.Socket().string()});
    }
    // Reports the mouse took since the last clear-log, as "set"/"get" + hex.
    std::vector<std::string> ReportsSeen() {
        std::vector<std::string> reports;
        // The answer opens with "ok " and a count, hence the skip of 3 characters: "ok 69" gives
        // 69. That many lines follow on the same connection and have to be read here, or the next
        // command would take a leftover line for its answer.
        const std::string head = Mouse("log");
        const int count = std::atoi(head.c_str() + 3);
        for (int i = 0; i < count; ++i) {
            std::istringstream line(control->ReadLine().value_or(""));
            std::string time, kind, report;
            line >> time >> kind >> report;
            reports.push_back(kind + " " + report);
        }
        return reports;
    }
    // A user profile file that differs from the working file in the given places.
    void WriteUserFile(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& edits) {
        // Edits build on one another: each works on the text the one before left and changes just
        // its first match. They start from the working file as it is at the call.
        std::string text = Slurp(working);
        for (const auto& [from, to] : edits) text = ReplaceFirst(text, from, to);
        std::ofstream(folder / kModel / name) << text;
    }

};

const std::string kBeginAccess = "set 0509f90100000000";
const std::string kEndAccess = "set 0509f90000000000";

TEST_F(Orvanectl, ApplyWritesOnlyChangesAndReadsBackEqual) {
    auto r = Ctl({"status"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("identity: 1209:0001"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("pages: equal to the working file"), std::string::npos) << r.output;

    // the second button page of profile 1 (buttons 8-10) and profile 2's resolution
    WriteUserFile("Mine.xml", {{"FunID=\"0x3\" FunExt=\"0x0\"", "FunID=\"0x3\" FunExt=\"0x7\""},
                               {"X_Rate=\"0x10\"", "X_Rate=\"0x12\""}});
    EXPECT_EQ(Mouse("clear-log"), "ok");
    r = Ctl({"apply", "Mine.xml", "--profile", "2"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("wrote 2 changed pages"), std::string::npos) << r.output;
    const auto reports = ReportsSeen();
    // A segment takes 11 reports: 1 to open the bracket, 22 for page 0, 44 for page 2, 1 to close
    // and 1 to select the profile make 69. So page 0 fills indexes 1 to 22, page 2 fills 23 to 66,
    // the close is 67 and the selection 68.
    ASSERT_EQ(reports.size(), 1u + 2 * 11 + 4 * 11 + 1 + 1);
    EXPECT_EQ(reports[0], kBeginAccess);
    EXPECT_EQ(reports[1], "set 0507010000000000") << "page 0 first";
    EXPECT_EQ(reports[23], "set 0507010002000000") << "then page 2, as 4 segments";
    EXPECT_EQ(reports[67], kEndAccess);
    // Profiles count from 0 on the wire: --profile 2 is sent as 01 in the fourth byte.
    EXPECT_EQ(reports[68], "set 0509fe0100000000") << "profile 2 selected";
    const std::string applied = Slurp(working);
    EXPECT_NE(applied.find("X_Rate=\"0x12\""), std::string::npos)
        << "the working file takes the configuration";
    EXPECT_NE(applied.find("FunExt=\"0x7\""), std::string::npos);

    r = Ctl({"status"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("active profile: 2"), std::string::npos) << r.output;

    // With the template in its place, the working file no longer holds the applied values, so the
    // read can match `applied` only by fetching them from the mouse.
    fs::copy_file(folder / kModel / "__default.xml", working, fs::copy_options::overwrite_existing);
    r = Ctl({"read"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Slurp(working) == applied) << "read back equal";

    EXPECT_EQ(Mouse("clear-log"), "ok");
    r = Ctl({"apply"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("nothing to write"), std::string::npos) << r.output;
    EXPECT_EQ(Mouse("counters"), "ok reports=0 sets=0 gets=0 early=0 refused=0 failed=0")
        << "a second apply sends nothing";
}

TEST_F(Orvanectl, FailureAtAnyReportOfAPageWriteEndsTheBracketAndTheRun) {
    WriteUserFile("Mine.xml", {{"X_Rate=\"0x8\"", "X_Rate=\"0x9\""}});  // page 0 only: 2 segments
    const std::string before = Slurp(working);
    const int pageReports = 2 * 11;
    // n = 1 fails the report that opens the bracket, n = 2 to 23 one of the 22 reports of page 0.
    // The closing report, number 24, is not made to fail.
    for (int n = 1; n <= 1 + pageReports; ++n) {
        SCOPED_TRACE("failing report " + std::to_string(n));
        // Each round starts from the same working file, so page 0 of Mine.xml still counts as
        // changed and there is a write to break off.
        std::ofstream(working, std::ios::trunc) << before;
        ASSERT_EQ(Mouse("clear-log"), "ok");
        ASSERT_EQ(Mouse("fail-report " + std::to_string(n)), "ok");
        const auto r = Ctl({"apply", "Mine.xml", "--profile", "1"});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("writing the changed pages to the mouse failed"), std::string::npos)
            << r.output;
        const auto reports = ReportsSeen();
        ASSERT_GE(reports.size(), 2u);
        // Compared with n > 1, the check holds both ways: an opened bracket must be closed just
        // before the selection, and one whose opening failed must get no closing report.
        EXPECT_EQ(reports[reports.size() - 2] == kEndAccess, n > 1) << "EndAccess closes an opened bracket";
        EXPECT_EQ(reports.back(), "set 0509fe0000000000") << "the profile is still selected";
    }
    const std::string counters = Mouse("counters");
    EXPECT_NE(counters.find(" early=0 "), std::string::npos) << counters;
}

TEST_F(Orvanectl, FailuresAreSaidAndLeaveTheWorkingFileAlone) {
    const std::string before = Slurp(working);
    ASSERT_EQ(Mouse("fake-identity 1209 0003"), "ok");
    auto r = Ctl({"read"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("working file is unchanged"), std::string::npos) << r.output;
    EXPECT_EQ(Slurp(working), before);

    ASSERT_EQ(Mouse("detach"), "ok");
    for (const char* command : {"status", "read", "write-all"}) {
        r = Ctl({command});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.output.find("no mouse 1209:0001 is attached"), std::string::npos) << r.output;
    }
    // The mouse is still detached here, yet the message names the argument: the profile number is
    // checked before a mouse is looked for.
    r = Ctl({"profile", "9"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("from 1 to 5"), std::string::npos) << r.output;
    r = Ctl({"apply", "../../../etc/passwd"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("is not a profile file name"), std::string::npos) << r.output;
    r = Ctl({"apply", "Missing.xml"});
    EXPECT_EQ(r.status, 1);
    r = Ctl({"status", "--device", "1209:00ff"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("no usable model description"), std::string::npos) << r.output;
    EXPECT_EQ(Slurp(working), before);
}

TEST_F(Orvanectl, ProfileDumpAndDebugMode) {
    auto r = Ctl({"profile", "3"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(Mouse("state").find("active=2"), std::string::npos);

    // An empty debug.xml beside the program is enough to turn on the page dumps; the temporary
    // stream creates and closes it in this one statement.
    std::ofstream(folder / "debug.xml");
    WriteUserFile("Mine.xml", {{"X_Rate=\"0x8\"", "X_Rate=\"0x9\""}});
    r = Ctl({"apply", "Mine.xml"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Slurp(folder / "PageW_VID1209_00.dat").substr(0, 12), "Segment 0: \n");
    EXPECT_FALSE(fs::exists(folder / "PageW_VID1209_01.dat")) << "only pages written are dumped";
    r = Ctl({"dump"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Slurp(folder / "Profile_VID1209.dat").rfind("==================== __deviceInfo", 0), 0u);
    EXPECT_NE(Slurp(folder / "Profile_VID1209.dat").find("device name         : Orvane Talon\n"),
              std::string::npos);
}

TEST(OrvanectlOtherModel, WriteAllPutsTheWholeWorkingFileOnAnEmptyMouse) {
    // the smaller model: 3 profiles of 7 buttons, one page each
    VmouseProcess mouse("orvanectl-e2e-wisp");
    const fs::path folder = mouse.folder / "program";
    fs::create_directories(folder / "Database");
    for (const char* file : {"orvanectl", "libTamsel.so", "libCaspel.so"})
        fs::copy_file(kBuiltFolder / file, folder / file);
    fs::copy(kBuiltFolder / "Database/VID1209_PID0003", folder / "Database/VID1209_PID0003");
    std::string error;
    ASSERT_TRUE(mouse.Start(kBuiltFolder, {"--ids", "1209:0003", "--strict"}, error)) << error;
    const std::vector<std::string> env = {"TAMSEL_DEVICE=virtual:" + mouse.Socket().string()};

    auto r = RunProgram(folder / "orvanectl", {"status", "--device", "1209:0003"}, env);
    // 3 rather than 1: the command itself worked, but the empty mouse differs from the working
    // file.
    EXPECT_EQ(r.status, 3) << r.output;
    r = RunProgram(folder / "orvanectl", {"--device", "1209:0003", "write-all"}, env);
    ASSERT_EQ(r.status, 0) << r.output;
    // Four pages are the header page plus one button page for each of the 3 profiles.
    EXPECT_NE(r.output.find("wrote all 4 pages"), std::string::npos) << r.output;
    r = RunProgram(folder / "orvanectl", {"status", "--device", "1209:0003"}, env);
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string counters = LineClient(mouse.Socket()).Request("counters").value_or("");
    EXPECT_NE(counters.find("early=0 refused=0 failed=0"), std::string::npos) << counters;
}

// Whether the mouse saw the start of a page write.
bool AnyPageWritten(const std::vector<std::string>& reports) {
    // A page write opens with bytes 05 07 01 and carries the page number in the fifth byte, as in
    // 0507010002000000 for page 2. The prefix stops before that byte and so matches a write of
    // whichever page.
    return std::any_of(reports.begin(), reports.end(), [](const std::string& r) { return r.rfind("set 050701", 0) == 0; });
}

TEST_F(Orvanectl, ADamagedWorkingFileIsRefusedNeverWrittenAndReadRebuildsIt) {
    const std::string sound = Slurp(working);
    std::string noise(600, '\0');
    // The sequence is fixed, so each run gets the same bytes: 7, 138, 13 and so on. As 131 is odd,
    // 256 steps pass through all byte values, zero included, and std::string keeps the zeros.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = char(i * 131 + 7);
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {{"empty", "", "the file is empty"},
                 {"cut short", sound.substr(0, sound.size() / 3), "not well-formed XML"},
                 {"random bytes", noise, "not well-formed XML"},
                 {"a foreign root", "<Foo/>", "holds no DeviceHeader"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(working, std::ios::binary | std::ios::trunc) << c.text;
        // Cleared once per case, ahead of the loop, so the check after it covers all six commands.
        // That check looks for page writes rather than for an empty log, which leaves room for
        // commands that read from the mouse.
        ASSERT_EQ(Mouse("clear-log"), "ok");
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"--profile", "1", "show"}, {"--profile", "1", "dpi", "1200"}, {"apply"},
              {"write-all"}, {"status"}, {"export", "out.xml"}}) {
            const auto r = Ctl(command);
            EXPECT_EQ(r.status, 1) << command.back() << ": " << r.output;
            EXPECT_NE(r.output.find(kModel + "/__working.xml is damaged: "), std::string::npos) << r.output;
            EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("'orvanectl read' sets it aside and rebuilds it"), std::string::npos)
                << r.output;
            EXPECT_EQ(r.output.find("Str_XDPI"), std::string::npos) << "no configuration of zeros is shown";
        }
        EXPECT_FALSE(AnyPageWritten(ReportsSeen()));
        EXPECT_EQ(Slurp(working), c.text) << "refused, not touched";

        auto r = Ctl({"read"});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("kept as " + kModel + "/__working.xml.damaged"), std::string::npos) << r.output;
        r = Ctl({"status"});
        EXPECT_EQ(r.status, 0) << "rebuilt from the mouse: " << r.output;
        r = Ctl({"--profile", "1", "show"});
        EXPECT_NE(r.output.find("Str_XDPI: 800"), std::string::npos) << "in the template's form: " << r.output;
    }
    // each damaged file is kept, none replaced by the next
    EXPECT_EQ(Slurp(folder / kModel / "__working.xml.damaged"), "");
    // The first kept file has no number and the fourth case ends up as .4, so the last text
    // written, "<Foo/>", is found there.
    EXPECT_EQ(Slurp(folder / kModel / "__working.xml.damaged.4"), "<Foo/>");
}

TEST_F(Orvanectl, ADamagedProfileFileIsRefusedOnApplyAndImport) {
    // Two files share a name: this one, in the model folder, is for apply, which takes a name; the
    // one outside it is for import, which takes a path. Each is damaged differently and brings its
    // own reason.
    std::ofstream(folder / kModel / "Cut.xml") << Slurp(working).substr(0, 2000);
    std::ofstream(folder / "Cut.xml") << "<Foo/>";
    ASSERT_EQ(Mouse("clear-log"), "ok");
    auto r = Ctl({"apply", "Cut.xml"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(kModel + "/Cut.xml is damaged: not well-formed XML"), std::string::npos) << r.output;
    r = Ctl({"import", (folder / "Cut.xml").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Cut.xml is damaged: the root element <Foo> holds no DeviceHeader"), std::string::npos)
        << r.output;
    EXPECT_FALSE(AnyPageWritten(ReportsSeen()));
}

TEST_F(Orvanectl, AnApplyThatDidNotReachTheMouseIsWrittenByTheNext) {
    WriteUserFile("Mine.xml", {{"X_Rate=\"0x8\"", "X_Rate=\"0x9\""}});
    const std::string before = Slurp(working);
    // Two ways to miss the mouse: detach leaves none to write to, while report 5 fails inside page
    // 0, after the bracket is open.
    for (const char* fault : {"detach", "fail-report 5"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(Mouse(fault), "ok");
        auto r = Ctl({"apply", "Mine.xml", "--profile", "1"});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("the working file is unchanged"), std::string::npos) << r.output;
        EXPECT_EQ(Slurp(working), before);
        ASSERT_EQ(Mouse("clear-faults"), "ok");
        ASSERT_EQ(Mouse("strict on"), "ok");
        // The same apply must find page 0 still changed. Had the failed one stored Mine.xml as the
        // working file, this one could find nothing to write and leave the old or half-written
        // page on the mouse.
        r = Ctl({"apply", "Mine.xml", "--profile", "1"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("wrote 1 changed page"), std::string::npos) << r.output;
        r = Ctl({"status"});
        EXPECT_EQ(r.status, 0) << "the mouse and the working file agree: " << r.output;
        // Both sides go back to the start for the next fault: the file by hand, the mouse by
        // write-all, which sends the pages whether changed or not.
        std::ofstream(working, std::ios::trunc) << before;
        ASSERT_EQ(Ctl({"write-all"}).status, 0);
    }
}

}  // namespace

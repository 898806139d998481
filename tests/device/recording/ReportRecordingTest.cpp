// Recording through the entry points: every set and get lands in the file as
// one line, with its node and outcome, and reads back as it went.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RecordedEntryPoints.h"
#include "RecordedReport.h"
#include "RecordingHid.h"
#include "ReportRecording.h"

using namespace orvane;
using namespace orvane::test;

namespace {

const DeviceAddress kMouse{0x1209, 0x0001};
const DeviceAddress kLoader{0x1209, 0x0002};

// The process id keeps test runs at the same time apart; the same name within one process gives
// the same path again.
std::filesystem::path ScratchFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
}

// A file that does not parse fails the test with the parser's message, and the empty list returned
// then stops the caller at its size assertion.
std::vector<RecordedReport> ReadBack(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string error;
    auto reports = ParseRecording(in, error);
    EXPECT_TRUE(reports) << error;
    return reports.value_or(std::vector<RecordedReport>{});
}

TEST(ReportRecording, EverySetAndGetIsOneLineWithItsNodeAndOutcomeAndExistIsNone) {
    const auto file = ScratchFile("recording");
    RecordingHid hid;
    // Fills the buffer with bytes that differ from the request, so that a get's recorded request
    // and its recorded answer can be told apart.
    hid.answer = [](Report& report) {
        report = {5, 9, 0xFA, 0, 1, 2, 0, 0};
        return true;
    };
    hid.failCall = 3;
    std::string error;
    {
        // The line break in the note has to become a space: left as it is, "second line" would
        // stand in the file as a line that is no report.
        auto recording = ReportRecording::Create(file, kMouse, "orvanectl status\nsecond line", error);
        ASSERT_TRUE(recording) << error;
        const HidEntryPoints recorded = RecordThrough(hid.EntryPoints(), *recording);
        Report command{5, 9, 0xFA, 0, 0, 0, 0, 0};
        Report request{5, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(recorded.IsDeviceExist(kMouse.vendor, kMouse.product, command.data()), 1);
        EXPECT_EQ(recorded.SetReport(kMouse.vendor, kMouse.product, command.data()), 1);
        EXPECT_EQ(recorded.GetReport(kMouse.vendor, kMouse.product, request.data()), 1);
        EXPECT_EQ(request, (Report{5, 9, 0xFA, 0, 1, 2, 0, 0})) << "the caller gets the answer untouched";
        Report failing{5, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(recorded.GetReport(kLoader.vendor, kLoader.product, failing.data()), 0);
    }
    std::ifstream in(file);
    std::string header, comment;
    std::getline(in, header);
    std::getline(in, comment);
    EXPECT_EQ(header, "orvane-recording 1");
    EXPECT_EQ(comment, "# orvanectl status second line");

    const auto reports = ReadBack(file);
    // Four calls were made, but the existence query leaves no line: set, get and the failed get
    // remain, in that order.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].kind, RecordedReport::Kind::Set);
    EXPECT_FALSE(reports[0].loader);
    EXPECT_TRUE(reports[0].ok);
    EXPECT_EQ(reports[0].report, (Report{5, 9, 0xFA, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[1].kind, RecordedReport::Kind::Get);
    EXPECT_EQ(reports[1].report, (Report{5, 0, 0, 0, 0, 0, 0, 0})) << "a get records its request";
    EXPECT_EQ(reports[1].answer, (Report{5, 9, 0xFA, 0, 1, 2, 0, 0}));
    // Create was given kMouse only; a call to the other product, 0x0002, is marked as the loader's
    // and keeps its own address.
    EXPECT_TRUE(reports[2].loader);
    EXPECT_EQ(reports[2].address, kLoader);
    EXPECT_FALSE(reports[2].ok);
    // Equal times are allowed, as two calls may fall within the same microsecond.
    EXPECT_LE(reports[0].timeUs, reports[1].timeUs);
    EXPECT_LE(reports[1].timeUs, reports[2].timeUs);
    // the reports carry the configuration, typed strings included
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
    std::filesystem::remove(file);
}

TEST(ReportRecording, AFileThatCannotBeMadeIsNamed) {
    std::string error;
    EXPECT_FALSE(ReportRecording::Create("/nonexistent-folder/x.rec", kMouse, "", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.rec"), std::string::npos) << error;
}

TEST(ParseRecording, LinesThatAreNotReportsAreNamedByNumber) {
    // Each row spoils one thing in the sound line "12 mouse 1209 0001 set 0509f90100000000 ok", so
    // a refusal points to that one check.
    const struct {
        const char* line;
    } kBad[] = {
        {"12 mouse 1209 0001 set 0509f90100000000"},           // no outcome
        {"12 mouse 1209 0001 set 0509f90100000000 ok extra"},  // too many words
        {"-5 mouse 1209 0001 set 0509f90100000000 ok"},        // a time before the start
        {"12 keyboard 1209 0001 set 0509f90100000000 ok"},     // neither node
        {"12 mouse 12090 0001 set 0509f90100000000 ok"},       // identifiers of 5 digits
        {"12 mouse 1209 0001 put 0509f90100000000 ok"},        // neither kind
        {"12 mouse 1209 0001 set 0509f901000000 ok"},          // 7 bytes
        {"12 mouse 1209 0001 set 0509f9010000000g ok"},        // not hex
        {"12 mouse 1209 0001 set 0509f90100000000 maybe"},     // a set's outcome is ok or fail
        {"12 mouse 1209 0001 get 0500000000000000 ok"},        // a get's outcome is its answer
        {"12 mouse 1209 0001 get 0500000000000000 05090000"},  // a short answer
    };
    for (const auto& bad : kBad) {
        // Header, comment and blank line come first, which makes the bad line number 4: skipped
        // lines still count.
        std::istringstream in(std::string("orvane-recording 1\n# a comment\n\n") + bad.line + "\n");
        std::string error;
        EXPECT_FALSE(ParseRecording(in, error)) << bad.line;
        EXPECT_EQ(error, "line 4 is not understood") << bad.line;
    }
    // The line itself is well formed, so only the absent header can be the reason for the refusal.
    std::istringstream noHeader("12 mouse 1209 0001 set 0509f90100000000 ok\n");
    std::string error;
    EXPECT_FALSE(ParseRecording(noHeader, error));
    EXPECT_NE(error.find("not a recording"), std::string::npos);
}

}  // namespace

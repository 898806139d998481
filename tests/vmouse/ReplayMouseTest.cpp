// The replay mouse, driven in-process with arrival times of the test's own.
#include <gtest/gtest.h>

#include <sstream>

#include "FirmwareProtocol.h"
#include "RecordedReport.h"
#include "ReplayMouse.h"

using namespace orvane;
using Clock = ReplayMouse::Clock;
using std::chrono::milliseconds;

namespace {

// The same device under its two addresses: a restart into the loader makes the first disappear and
// the second appear.
const DeviceAddress kMouse{0x1209, 0x0001};
const DeviceAddress kLoader{0x1209, 0x0002};

// Puts the format's first line before the given ones, so tests write only reports. A recording
// that does not parse fails the test but still returns an empty list, because a function with a
// result cannot use ASSERT.
std::vector<RecordedReport> Recording(const std::string& lines) {
    std::istringstream in("orvane-recording 1\n" + lines);
    std::string error;
    auto reports = ParseRecording(in, error);
    EXPECT_TRUE(reports) << error;
    return reports.value_or(std::vector<RecordedReport>{});
}

// Byte i comes from digits 2i and 2i+1, so in "0509f901..." byte 2 is f9. Too few digits make
// substr or stoi throw; surplus digits are ignored.
Report R(const std::string& hex) {
    Report report{};
    for (size_t i = 0; i < report.size(); ++i)
        report[i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return report;
}

// BeginAccess, the header of segment 0 of page 1 to write (50 ms), then its first data report.
const std::string kWriteStart =
    "0 mouse 1209 0001 set 0509f90100000000 ok\n"
    "10 mouse 1209 0001 set 0507010001000000 ok\n"
    "60000 mouse 1209 0001 set 0511223344556677 ok\n";

// All times are offsets from one fixed start and are passed in with each call, so pauses of
// seconds are tested without waiting.
class Replay : public testing::Test {
protected:
    // Makes a fresh replay at its first report but leaves the collected messages alone. A test
    // that starts twice has to clear them itself.
    void Start(const std::string& lines) {
        replay = std::make_unique<ReplayMouse>(
            Recording(lines), [this](const std::string& line) { said.push_back(line); }, start);
    }
    Clock::time_point At(int ms) const { return start + milliseconds(ms); }

    Clock::time_point start = Clock::now();
    std::unique_ptr<ReplayMouse> replay;
    std::vector<std::string> said;
};

// The arrival times differ from the recorded ones on purpose: the header comes at 1 ms and the
// data at 51 ms, where the recording has 10 and 60000. Order and content have to match, and the
// pause has to be kept; exactly 50 ms is enough.
TEST_F(Replay, ReportsAsRecordedAreTakenAndGetsAnsweredWithTheRecordedAnswer) {
    Start(kWriteStart +
          "70000 mouse 1209 0001 set 0509fb0000000000 ok\n"
          "70100 mouse 1209 0001 get 0509fb0000000000 0509fb1209000100\n"
          "70200 mouse 1209 0001 set 0509fe0700000000 fail\n");
    EXPECT_TRUE(replay->Exists(kMouse, At(0)));
    EXPECT_TRUE(replay->Set(kMouse, R("0509f90100000000"), At(0)));
    EXPECT_TRUE(replay->Set(kMouse, R("0507010001000000"), At(1)));
    EXPECT_TRUE(replay->Set(kMouse, R("0511223344556677"), At(51)));
    EXPECT_TRUE(replay->Set(kMouse, R("0509fb0000000000"), At(60)));
    // The same variable carries the request in and the answer out, so the request has to be set
    // before the call.
    Report answer = R("0509fb0000000000");
    EXPECT_TRUE(replay->Get(kMouse, answer, At(70)));
    EXPECT_EQ(answer, R("0509fb1209000100"));
    EXPECT_FALSE(replay->Set(kMouse, R("0509fe0700000000"), At(80))) << "a call that failed fails again";
    // The next report is counted from 1, so 7 of 6 means that the recording was used up.
    EXPECT_EQ(replay->Progress(), "next=7 total=6 differed=0 early=0");
    EXPECT_TRUE(said.empty());
}

// The second report differs in its fifth byte, 02 for 01. From there on the replay stays stopped:
// the position remains at report 2, even the right report is refused, and no second message is
// added, so the one message names the first cause.
TEST_F(Replay, AtTheFirstDifferenceItNamesTheReportAndAnswersNothingMore) {
    Start(kWriteStart);
    EXPECT_TRUE(replay->Set(kMouse, R("0509f90100000000"), At(0)));
    EXPECT_FALSE(replay->Set(kMouse, R("0507010002000000"), At(1)));
    ASSERT_EQ(said,
              std::vector<std::string>{"replay: report 2: expected 0507010001000000, got 0507010002000000"});
    EXPECT_FALSE(replay->Exists(kMouse, At(2)));
    EXPECT_FALSE(replay->Set(kMouse, R("0507010001000000"), At(3))) << "not even the expected report";
    Report request = R("0500000000000000");
    EXPECT_FALSE(replay->Get(kMouse, request, At(4)));
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(replay->Progress(), "next=2 total=3 differed=1 early=0");
}

// The message names the kind and the node only when one of them is wrong; past the end it says
// that no more reports were expected.
TEST_F(Replay, AReportOfTheOtherKindOrNodeOrBeyondTheEndIsADifferenceToo) {
    const struct {
        const char* what;
        bool get;
        DeviceAddress address;
        const char* message;
    } kCases[] = {
        {"a get for a set", true, kMouse,
         "replay: report 1: expected set 0509f90100000000 to the mouse, got get 0509f90100000000"},
        {"the loader for the mouse", false, kLoader,
         "replay: report 1: expected set 0509f90100000000 to the mouse, got set 0509f90100000000"},
    };
    for (const auto& c : kCases) {
        said.clear();
        Start("0 mouse 1209 0001 set 0509f90100000000 ok\n");
        Report report = R("0509f90100000000");
        // the loader is not on the bus: only the mouse's identifiers reach the replay
        if (c.address == kLoader) {
            // A report to an absent address fails before it is compared with the recording, so it
            // leaves no message.
            EXPECT_FALSE(replay->Set(c.address, report, At(0))) << c.what;
            EXPECT_TRUE(said.empty()) << c.what << ": nothing answers there";
            continue;
        }
        EXPECT_FALSE(c.get ? replay->Get(c.address, report, At(0)) : replay->Set(c.address, report, At(0)))
            << c.what;
        EXPECT_EQ(said, std::vector<std::string>{c.message}) << c.what;
    }
    said.clear();
    Start("0 mouse 1209 0001 set 0509f90100000000 ok\n");
    EXPECT_TRUE(replay->Set(kMouse, R("0509f90100000000"), At(0)));
    EXPECT_FALSE(replay->Set(kMouse, R("0509f90000000000"), At(1)));
    EXPECT_EQ(said,
              std::vector<std::string>{"replay: report 2: expected no more reports, got 0509f90000000000"});
}

// The data comes 11 - 1 = 10 ms after the header, which is the 10000 us of the message, where 50
// ms are needed. Unlike a difference, an early report has the right content: it is refused and
// counted as early, but the position still moves on to 4.
TEST_F(Replay, AReportBeforeThePauseThePreviousOneNeedsIsRefusedAsTheStrictMouseRefusesIt) {
    Start(kWriteStart);
    EXPECT_TRUE(replay->Set(kMouse, R("0509f90100000000"), At(0)));
    EXPECT_TRUE(replay->Set(kMouse, R("0507010001000000"), At(1)));
    EXPECT_FALSE(replay->Set(kMouse, R("0511223344556677"), At(11))) << "10 ms after a first segment header";
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "replay: report 3 came 10000 us after the one before, which needs 50 ms: refused");
    EXPECT_EQ(replay->Progress(), "next=4 total=3 differed=0 early=1");
}

// Entering the loader takes the device off the bus for a while: absent at 100 ms, back at 2000 ms.
// A report sent in between would find nothing at either address.
TEST_F(Replay, TheLoaderRestartsAsRecordedAndItsBusyAnswersSetItsPauses) {
    Start(
        "0 mouse 1209 0001 set 050c010100000000 ok\n"
        "2000000 loader 1209 0002 set 050c010200000000 ok\n"
        "3000000 loader 1209 0002 set 050c010300000000 ok\n"
        "3000100 loader 1209 0002 get 0500000000000000 050c4f4b00000000\n"
        "3000200 loader 1209 0002 set 050c010300000000 ok\n");
    EXPECT_TRUE(replay->Set(kMouse, LoaderReport(kEnterLoader), At(0)));
    EXPECT_FALSE(replay->Exists(kLoader, At(100))) << "restarting";
    EXPECT_TRUE(replay->Exists(kLoader, At(2000)));
    EXPECT_TRUE(replay->Set(kLoader, LoaderReport(kEraseFirmware), At(2000)));
    EXPECT_TRUE(replay->Set(kLoader, LoaderReport(kEraseStatus), At(3000)));
    // The answer is read 1 ms after the status request and the next request follows 1 ms later.
    // Both pass only because the recorded answer, and not the state of the simulated mouse,
    // decides whether a pause is due.
    Report status = R("0500000000000000");
    // the mouse underneath would still be busy; the recorded loader said OK, so no pause is due
    EXPECT_TRUE(replay->Get(kLoader, status, At(3001)));
    EXPECT_EQ(status, R("050c4f4b00000000"));
    EXPECT_TRUE(replay->Set(kLoader, LoaderReport(kEraseStatus), At(3002)));
    EXPECT_TRUE(said.empty()) << said.front();
}

// The first recorded node decides where the device starts. No report to enter the loader is in
// this recording, so the replay has to bring the mouse there by itself.
TEST_F(Replay, ARecordingThatBeginsAtTheLoaderFindsTheMouseInItsLoader) {
    Start("0 loader 1209 0002 set 050c010200000000 ok\n");
    EXPECT_TRUE(replay->Exists(kLoader, At(0)));
    EXPECT_FALSE(replay->Exists(kMouse, At(0)));
    EXPECT_TRUE(replay->Set(kLoader, LoaderReport(kEraseFirmware), At(0)));
    EXPECT_EQ(replay->Progress(), "next=2 total=1 differed=0 early=0");
    // The count of the mouse below has to agree with the recording, so only the erase report is in
    // it.
    EXPECT_EQ(replay->Underneath().Counters().reports, 1) << "the restart before the start is not counted";
}

}  // namespace

/*
 * Checks the manager's transfer and command code by letting it talk to a virtual mouse, then
 * checks the mouse's state file and its line-based request handler. In the Conversation tests a
 * call goes from PageTransfer or DeviceCommands through the entry points of VirtualMouseLink to
 * VirtualMouse, and the test then looks at the mouse's pages, counters or log. The link is also
 * the Sleeper of the transfer, so pauses pass on virtual time and the mouse can judge whether a
 * report came too early. Each fixture test starts with a new mouse and a record with a patterned
 * image.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "MouseRequests.h"
#include "MouseStateFile.h"
#include "PageTransfer.h"
#include "VirtualMouse.h"
#include "VirtualMouseLink.h"

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// The manager's transfer code against the virtual mouse, on virtual time.
class Conversation : public testing::Test {
protected:
    // The image has to be in `files` before Create runs, because the record is made through a
    // factory built from `files`.
    void SetUp() override {
        files.images[u"__working.xml"] = PatternImage(files.model, 3);
        record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
    }

    FakePelmar::Files files;
    std::unique_ptr<DeviceRecord> record;
    VirtualMouse mouse;
    // Members are constructed in the order they are declared: the link needs the mouse, and the
    // transfer and the commands need the link. Moving one above what it uses would hand over an
    // object that is not yet constructed.
    VirtualMouseLink link{mouse};
    PageTransfer transfer{link.EntryPoints(), link, {}};
    DeviceCommands commands{link.EntryPoints()};
};

TEST_F(Conversation, WholeConfigurationWrittenReadsBackAndMatchesChecksums) {
    EXPECT_FALSE(transfer.CompareChecksums(*record)) << "an empty mouse differs";
    record->SetAllChangeFlags();
    ASSERT_TRUE(transfer.WriteChangedPages(*record));
    EXPECT_FALSE(mouse.AccessOpen());
    EXPECT_TRUE(transfer.CompareChecksums(*record));

    const std::vector<uint8_t> written = record->Image;
    // Wipes everything behind the header, so the comparison with `written` can succeed only if
    // ReadDevice brings the bytes back from the mouse.
    std::fill(record->Image.begin() + sizeof(DeviceHeader), record->Image.end(), 0);
    ASSERT_TRUE(transfer.ReadDevice(*record));
    EXPECT_EQ(record->Image, written);
    EXPECT_EQ(mouse.Counters().early, 0) << "every pause was kept";
    // One comparison covers both counters: the sum is zero only when nothing failed and nothing
    // was refused.
    EXPECT_EQ(mouse.Counters().failed + mouse.Counters().refused, 0);
}

TEST_F(Conversation, MouseTellsItsIdentityVersionsAndProfile) {
    mouse.SetVersions(0x03, 0x15);
    mouse.SetActiveProfile(2);
    EXPECT_EQ(commands.GetIdentity(*record), (DeviceAddress{0x1209, 0x0001}));
    EXPECT_EQ(commands.GetVersions(*record)->firmware, 0x15);
    EXPECT_EQ(commands.GetActiveProfile(*record), 2);
    ASSERT_TRUE(commands.SetActiveProfile(*record, 4));
    EXPECT_EQ(mouse.ActiveProfile(), 4);
}

TEST_F(Conversation, ReportsSentTooSoonAreCountedAndInStrictModeRefused) {
    // With reports taking no time themselves, only the pauses move the clock, so this is the
    // tightest spacing a correct sender produces.
    link.reportTime = 0us;
    std::array<uint8_t, kPageBytes> page{};
    ASSERT_TRUE(transfer.WriteSegments(*record, page.data(), 1, 1));
    EXPECT_EQ(mouse.Counters().early, 0) << "exactly the pause is enough";

    // a sender that skips the pauses
    class NoPause : public Sleeper {
        void Pause(int) override {}
    } impatient;
    PageTransfer hasty(link.EntryPoints(), impatient, {});
    ASSERT_TRUE(hasty.WriteSegments(*record, page.data(), 1, 1));
    // The counter was 0 before this segment, so 10 early reports plus the punctual first one make
    // a segment of 11.
    EXPECT_EQ(mouse.Counters().early, 10) << "all but the first report of the segment came too soon";

    mouse.SetStrict(true);
    mouse.ClearLog();
    EXPECT_FALSE(hasty.WriteSegments(*record, page.data(), 1, 1));
    // A count of exactly 1 shows that the transfer gives up at the first refusal instead of
    // sending the rest of the segment.
    EXPECT_EQ(mouse.Counters().refused, 1);
    EXPECT_TRUE(mouse.Log().back().refused);
}

TEST_F(Conversation, InjectedFaultsReachTheCaller) {
    // The count starts here and each profile command uses up one report: two pass, the third
    // fails, the fourth passes again.
    mouse.FailReport(3);
    EXPECT_TRUE(commands.SetActiveProfile(*record, 1));
    EXPECT_TRUE(commands.SetActiveProfile(*record, 1));
    EXPECT_FALSE(commands.SetActiveProfile(*record, 1));
    EXPECT_TRUE(commands.SetActiveProfile(*record, 1)) << "only the Nth fails";

    // The mouse now names an identity other than the record's. ReadDevice must fail, and must also
    // leave access closed on that error path.
    mouse.FakeIdentity(DeviceAddress{0x1209, 0x0003});
    EXPECT_FALSE(transfer.ReadDevice(*record));
    EXPECT_FALSE(mouse.AccessOpen());
    mouse.ClearFaults();

    mouse.SetAttached(false);
    EXPECT_FALSE(commands.Attached(*record));
    EXPECT_FALSE(commands.SetActiveProfile(*record, 1));
    mouse.SetAttached(true);
    record->DeviceID.Set({0x1209, 0x0002});
    EXPECT_FALSE(commands.Attached(*record)) << "answers only to the identifiers it is attached under";
}

TEST_F(Conversation, FailedReportInsideASegmentDropsThePartialSegment) {
    std::array<uint8_t, kPageBytes> page;
    page.fill(0x5A);
    // The sixth report falls in the middle of the 11 that make up a segment. The 0x5A fill would
    // show up in page 7 if the mouse kept the part it had already received.
    mouse.FailReport(6);
    EXPECT_FALSE(transfer.WriteSegments(*record, page.data(), 7, 1));
    ASSERT_TRUE(commands.SetActiveProfile(*record, 2)) << "the next command is a command, not data";
    EXPECT_EQ(mouse.ActiveProfile(), 2);
    EXPECT_EQ(mouse.PageAt(7), VirtualMouse::Page{});
}

TEST(VirtualMouseState, SurvivesARestartThroughItsFile) {
    // The process id keeps test runs that go on at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("vmouse-state-" + std::to_string(::getpid()));
    VirtualMouse::Identity identity;
    identity.ids = {0x1209, 0x0003};
    identity.loaderIds = {0x0483, 0xDF11};
    identity.firmwareVersion = 0x21;
    VirtualMouse before(identity, VirtualMouse::Clock::now());
    VirtualMouse::Page page;
    for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i);
    before.StorePage(0, page);
    before.StorePage(35, page);
    before.SetActiveProfile(2);
    ASSERT_TRUE(MouseStateFile(file).Save(before));

    // Starts from defaults, so the values compared below can only have come from the file.
    VirtualMouse after;
    std::string error;
    ASSERT_TRUE(MouseStateFile(file).Load(after, error)) << error;
    EXPECT_EQ(after.Ids().ids, identity.ids);
    EXPECT_EQ(after.Ids().loaderIds, identity.loaderIds);
    EXPECT_EQ(after.Ids().firmwareVersion, 0x21);
    EXPECT_EQ(after.ActiveProfile(), 2);
    EXPECT_EQ(after.Pages(), before.Pages());

    // The second line holds a page of just two bytes, and the error text has to point at that line
    // with ":2:".
    std::ofstream(file) << "vmouse-state 1\npage 3 00ff\n";
    EXPECT_FALSE(MouseStateFile(file).Load(after, error));
    EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    std::ofstream(file) << "something else\n";
    EXPECT_FALSE(MouseStateFile(file).Load(after, error));
    std::filesystem::remove(file);
    EXPECT_TRUE(MouseStateFile(file).Load(after, error)) << "no file yet: a new mouse";
}

TEST(MouseRequests, LinesBecomeMouseCallsAndBadLinesAreRefused) {
    VirtualMouse mouse;
    int saves = 0;
    // The comma expression counts the call and then reports the save as successful.
    MouseRequests requests(mouse, [&] { return ++saves, true; });
    EXPECT_EQ(requests.Handle("exist 1209 0001").reply, "ok");
    EXPECT_EQ(requests.Handle("exist 1209 0002").reply, "fail");
    EXPECT_EQ(requests.Handle("set 1209 0001 0509ff0000000000").reply, "ok");
    EXPECT_EQ(requests.Handle("get 1209 0001 0509ff0000000000").reply, "ok 0509ff0000000000");
    EXPECT_EQ(requests.Handle("profile-report 3").reply, "ok");
    EXPECT_EQ(mouse.ActiveProfile(), 3);
    EXPECT_EQ(requests.Handle("checksum 0").reply, "ok 0000");
    // Only the one `set` and the one `get` count as reports; `exist`, `profile-report` and
    // `checksum` leave the counters alone.
    EXPECT_EQ(requests.Handle("counters").reply, "ok reports=2 sets=1 gets=1 early=0 refused=0 failed=0");
    EXPECT_TRUE(requests.Handle("subscribe").subscribe);
    EXPECT_TRUE(requests.Handle("quit").quit);
    // In order: an empty line, a report that is too short, a five-digit identifier, digits that
    // are not hexadecimal, a zero count, a page out of range, a negative profile and an unknown
    // word. Searching backwards from position 0 can match only at the start, so the check means
    // "begins with fail".
    for (const char* bad :
         {"", "set 1209 0001 05", "set 12345 0001 0509ff0000000000", "get 1209 0001 zz09ff0000000000",
          "fail-report 0", "page 256", "profile-report -1", "fly"})
        EXPECT_EQ(requests.Handle(bad).reply.rfind("fail", 0), 0u) << bad;
    EXPECT_EQ(mouse.Counters().reports, 2) << "malformed reports never reach the mouse";
}

}  // namespace

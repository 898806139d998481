/*
 * Drives page writes, page reads, checksum comparison and single commands against a recording HID
 * fake, and checks the reports and pauses they leave behind. A record is built from a fake working
 * file; edits to its image become change flags in DetectChanges, and WriteChangedPages sends the
 * flagged pages between a begin and an end report. Tests that need answers connect a simulated
 * mouse first and fill its pages or identity. Failures are injected by report number, counted
 * afresh after each Reset. The last tests follow pages the mouse never took, which must be flagged
 * again even once the working file matches the image.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "MouseAnswers.h"
#include "PageTransfer.h"
#include "RecordingHid.h"

using namespace orvane;
using namespace orvane::test;
using Event = RecordingHid::Event;

namespace {

// The two bracket reports differ only in their fourth byte, 1 to open and 0 to close. Tests
// compare whole reports, so the trailing zeros count as well.
const Report kBeginAccess{5, 9, 0xF9, 1, 0, 0, 0, 0};
const Report kEndAccess{5, 9, 0xF9, 0, 0, 0, 0, 0};

// The members are declared in the order they depend on each other: mouse, transfer and commands
// are built from hid, so hid has to come first.
class Transfer : public testing::Test {
protected:
    // Tests that need another model call this again after SetUp. Model and working file are set
    // before Create, so the new record's image equals the file and no page counts as changed.
    void MakeRecord(FakePelmar::Model model) {
        files.model = model;
        files.images[u"__working.xml"] = PatternImage(model, 1);
        record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
        // Whatever was recorded while the record was made is dropped, so a test's trace holds its
        // own traffic only.
        hid.events.clear();
    }
    // Later tests rely on the default model having ten buttons on two pages per profile: button 3
    // of profile 1 lies on page 1 + 1 * 2 = 3.
    void SetUp() override { MakeRecord({}); }

    // What a mouse holding the record's current image would hold.
    void MouseHoldsImage() {
        // This is a snapshot. An edit made to the image afterwards leaves the mouse with the
        // earlier bytes, which the reading tests make use of.
        const PageLayout layout = record->Layout();
        for (int k = 0; k < record->PageCount; ++k)
            layout.Build(record->Image.data(), k, mouse.pages[k].data());
    }

    FakePelmar::Files files;
    RecordingHid hid;
    MouseAnswers mouse{hid};
    std::unique_ptr<DeviceRecord> record;
    PageTransfer transfer{hid.EntryPoints(), hid, {}};
    DeviceCommands commands{hid.EntryPoints()};

    void SetUpAnswers() {
        // The answer function survives hid.Reset, so a test connects it once, even when it loops
        // over many failures. Tests that only write do without it.
        hid.answer = [this](Report& r) { return mouse(r); };
    }
};

// The reports and pauses of writing one segment, as the mouse must see them.
std::vector<Event> SegmentWriteEvents(int page, int segment, const uint8_t* bytes) {
    std::vector<Event> e;
    const DeviceAddress a{0x1209, 0x0001};
    e.push_back({Event::Set, a, {5, 7, 1, 0, uint8_t(page), uint8_t(segment), 0, 0}, 0});
    // The first segment of a page is followed by a pause ten times as long as the others: 50
    // instead of 5.
    e.push_back({Event::Pause, {}, {}, segment == 0 ? 50 : 5});
    // Nine reports of seven bytes carry bytes 0 to 62 of the segment. Byte 63 is left for the
    // closing report, which makes 1 + 9 + 1 = 11 reports per segment.
    for (int r = 0; r < 9; ++r) {
        Report data{5};
        std::copy(bytes + 7 * r, bytes + 7 * r + 7, data.begin() + 1);
        e.push_back({Event::Set, a, data, 0});
        e.push_back({Event::Pause, {}, {}, 5});
    }
    // The last byte travels alone and the rest is filled with 5, not 0. No pause follows, so the
    // next segment's header comes at once.
    e.push_back({Event::Set, a, {5, bytes[63], 5, 5, 5, 5, 5, 5}, 0});
    return e;
}

// The size check comes first because the loop indexes both lists. A failing ASSERT here leaves
// only this helper; the calling test goes on.
void ExpectEvents(const std::vector<Event>& actual, const std::vector<Event>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].kind, expected[i].kind) << "event " << i;
        EXPECT_EQ(actual[i].report, expected[i].report) << "event " << i;
        EXPECT_EQ(actual[i].ms, expected[i].ms) << "event " << i;
        // A pause is addressed to no device, so its address is not compared.
        if (actual[i].kind != Event::Pause) {
            EXPECT_EQ(actual[i].address, expected[i].address) << "event " << i;
        }
    }
}

TEST_F(Transfer, HeaderPageTravelsAsTwoSegmentsWithTheirPauses) {
    std::array<uint8_t, kPageBytes> page;
    record->Layout().Build(record->Image.data(), 0, page.data());
    ASSERT_TRUE(transfer.WriteSegments(*record, page.data(), 0, 2));

    auto expected = SegmentWriteEvents(0, 0, page.data());
    const auto second = SegmentWriteEvents(0, 1, page.data() + 64);
    expected.insert(expected.end(), second.begin(), second.end());
    ExpectEvents(hid.events, expected);
    // Segment 0 pauses 50 + 45 = 95 and segment 1 pauses 5 + 45 = 50, so 145 in all.
    EXPECT_EQ(hid.PauseSum(), 50 + 9 * 5 + 5 + 9 * 5);
}

TEST_F(Transfer, FullPageTakes88ReportsEachWay) {
    std::array<uint8_t, kPageBytes> page{};
    ASSERT_TRUE(transfer.WriteSegments(*record, page.data(), 1, 8));
    EXPECT_EQ(hid.Reports().size(), 88u);
    // The long pause comes once per page, not once per segment: 95 for the first segment and 7 *
    // 50 = 350 for the others.
    EXPECT_EQ(hid.PauseSum(), 445);

    hid.events.clear();
    SetUpAnswers();
    ASSERT_TRUE(transfer.ReadSegments(*record, page.data(), 1, 8));
    EXPECT_EQ(hid.Reports().size(), 88u);
    // Reading has no long pause. Each segment takes one pause after the request and nine between
    // its ten reads, so 8 * 10 * 5 = 400.
    EXPECT_EQ(hid.PauseSum(), 400);
}

TEST_F(Transfer, ReadSegmentsAsksThenReadsTenReportsPerSegment) {
    SetUpAnswers();
    auto& held = mouse.pages[3];
    // Steps of 3 do not repeat a byte value within the 128 bytes compared, so a shifted or swapped
    // byte shows up.
    for (size_t i = 0; i < held.size(); ++i) held[i] = uint8_t(i * 3 + 1);
    std::array<uint8_t, kPageBytes> page{};
    ASSERT_TRUE(transfer.ReadSegments(*record, page.data(), 3, 2));
    EXPECT_TRUE(std::equal(page.begin(), page.begin() + 128, held.begin()));
    // Only two segments were asked for; the rest of the caller's buffer must stay as it was.
    EXPECT_TRUE(std::all_of(page.begin() + 128, page.end(), [](uint8_t b) { return b == 0; }));

    std::vector<Event> expected;
    for (int s = 0; s < 2; ++s) {
        expected.push_back({Event::Set, {0x1209, 1}, {5, 7, 0, 0, 3, uint8_t(s), 0, 0}, 0});
        expected.push_back({Event::Pause, {}, {}, 5});
        for (int r = 0; r < 10; ++r) {
            // The trace holds the report as it was passed in, not the answer, so each read shows
            // the bare id 5 followed by zeros.
            expected.push_back({Event::Get, {0x1209, 1}, {5, 0, 0, 0, 0, 0, 0, 0}, 0});
            // The tenth read ends the segment without a pause, and the next request follows
            // directly.
            if (r < 9) expected.push_back({Event::Pause, {}, {}, 5});
        }
    }
    ExpectEvents(hid.events, expected);
}

// The lists pages and segments run in parallel: segments[i] belongs to pages[i]. Pages must be
// listed in ascending order, because the test compares them with the order of writing.
struct ChangeCase {
    const char* name;
    FakePelmar::Model model;
    // The edit gets the button count because the place of a button or profile header in the image
    // depends on it.
    std::function<void(uint8_t* image, int buttons)> edit;
    std::vector<int> pages;     // expected flagged pages
    std::vector<int> segments;  // segments written per flagged page
};

class ChangeDetection : public Transfer, public testing::WithParamInterface<ChangeCase> {};

// Right after MakeRecord the image equals the working file, so the flagged pages come from the
// case's edit alone.
TEST_P(ChangeDetection, WritesOnlyTheChangedPagesAsFarAsTheyHoldButtons) {
    const ChangeCase& c = GetParam();
    MakeRecord(c.model);
    c.edit(record->Image.data(), c.model.buttonNum);
    ASSERT_EQ(transfer.DetectChanges(*record), int(c.pages.size()));
    for (int k = 0; k < record->PageCount; ++k)
        EXPECT_EQ(record->ChangeFlags[size_t(k)], std::count(c.pages.begin(), c.pages.end(), k))
            << "page " << k;
    EXPECT_TRUE(hid.events.empty()) << "change detection is not device traffic";

    ASSERT_TRUE(transfer.WriteChangedPages(*record));
    const auto sets = hid.Sets();
    EXPECT_EQ(sets.front(), kBeginAccess);
    EXPECT_EQ(sets.back(), kEndAccess);
    std::vector<std::pair<int, int>> written;  // page, segment
    // A segment header has 7 and 1 in bytes 1 and 2, with the page in byte 4 and the segment in
    // byte 5.
    for (const Report& r : sets)
        if (r[1] == 7 && r[2] == 1 && r != sets.back()) written.emplace_back(r[4], r[5]);
    std::vector<std::pair<int, int>> expected;
    for (size_t i = 0; i < c.pages.size(); ++i)
        for (int s = 0; s < c.segments[i]; ++s) expected.emplace_back(c.pages[i], s);
    EXPECT_EQ(written, expected);
    // Two bracket reports plus eleven per segment: resolutionAndButton writes 2 + 8 = 10 segments,
    // so 112 reports. The case "nothing" still sends the empty bracket, which is 2.
    EXPECT_EQ(sets.size(), 2 + 11 * expected.size());
}

// A model lists profiles, button pages per profile and buttons. Page 0 holds the profile headers
// and each button page up to seven buttons, so with two pages per profile a button lies on page 1
// + 2 * profile + button / 7. Button 9 of profile 4 gives 1 + 8 + 1 = 10. Seven buttons need 8
// segments, the remaining three of a ten-button model only 4.
INSTANTIATE_TEST_SUITE_P(
    Models, ChangeDetection,
    testing::Values(ChangeCase{"button8",
                               {5, 2, 10},
                               [](uint8_t* i, int n) { ButtonHeaderOf(i, n, 0, 8)->Steps[3].UsageID ^= 1; },
                               {2},
                               {4}},
                    ChangeCase{"button2",
                               {5, 2, 10},
                               [](uint8_t* i, int n) { ButtonHeaderOf(i, n, 0, 2)->FunID ^= 0x20; },
                               {1},
                               {8}},
                    ChangeCase{"lastProfileButton9",
                               {5, 2, 10},
                               [](uint8_t* i, int n) { ButtonHeaderOf(i, n, 4, 9)->ButtonSize ^= 4; },
                               {10},
                               {4}},
                    ChangeCase{"resolutionAndButton",
                               {5, 2, 10},
                               [](uint8_t* i, int n) {
                                   // A profile header lies on page 0, which takes 2 segments
                                   // whichever profile changed; button 0 of profile 1 adds page 3
                                   // with its full 8.
                                   ProfileHeaderOf(i, n, 3)->X_Rate ^= 1;
                                   ButtonHeaderOf(i, n, 1, 0)->BtnIndex ^= 1;
                               },
                               {0, 3},
                               {2, 8}},
                    ChangeCase{"sevenButtonsTwoPages",
                               {3, 2, 7},
                               [](uint8_t* i, int n) { ButtonHeaderOf(i, n, 2, 6)->FunExt ^= 1; },
                               {5},
                               {8}},
                    ChangeCase{"nothing", {5, 2, 10}, [](uint8_t*, int) {}, {}, {}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(Transfer, PageWithoutButtonsIsOneZeroSegment) {
    MakeRecord({3, 2, 7});
    // With nothing edited, no page would be flagged by comparison, so the flags are set by hand to
    // make the empty page travel.
    record->SetAllChangeFlags();
    ASSERT_TRUE(transfer.WriteChangedPages(*record));
    // page 2 is the second page of profile 0: no buttons, one segment of zeros with checksum 0
    std::vector<Report> page2;
    for (const Report& r : hid.Sets()) page2.push_back(r);
    const auto header = std::find(page2.begin(), page2.end(), Report{5, 7, 1, 0, 2, 0, 0, 0});
    ASSERT_NE(header, page2.end());
    // The range covers the nine data reports after the header; the tenth report carries the last
    // byte, checked next.
    EXPECT_TRUE(std::all_of(header + 1, header + 10, [](const Report& r) { return r == Report{5}; }));
    EXPECT_EQ(*(header + 10), (Report{5, 0, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(*(header + 11), (Report{5, 7, 1, 0, 3, 0, 0, 0})) << "next page follows at once";
}

TEST_F(Transfer, EveryFailureInsideTheWriteBracketStillEndsIt) {
    ButtonHeaderOf(record->Image.data(), 10, 0, 9)->FunExt ^= 1;  // page 2: 4 segments
    ASSERT_EQ(transfer.DetectChanges(*record), 1);
    // One begin report, four segments of eleven and one end report make 46. The loop fails each of
    // them once.
    const int reports = 1 + 4 * 11 + 1;
    for (int n = 1; n <= reports; ++n) {
        SCOPED_TRACE("failing report " + std::to_string(n));
        hid.Reset();
        hid.failCall = n;
        EXPECT_FALSE(transfer.WriteChangedPages(*record));
        const auto sets = hid.Sets();
        if (n == 1) {
            EXPECT_EQ(sets, std::vector<Report>{kBeginAccess}) << "no bracket was opened, none is closed";
        } else {
            // A failing report is still recorded, and the end report follows it directly: failing
            // report 10 leaves 11. When report 46, the end itself, fails, nothing comes after it,
            // hence the cap.
            ASSERT_EQ(int(sets.size()), std::min(n + 1, reports));
            EXPECT_EQ(sets.back(), kEndAccess);
        }
    }
}

TEST_F(Transfer, EveryFailureInsideTheReadBracketStillEndsIt) {
    // A small model keeps the loop short: 4 + 1 + 198 + 1 = 204 reports, against eleven pages for
    // a five-profile model.
    MakeRecord({2, 1, 7});
    SetUpAnswers();
    const std::vector<uint8_t> before = record->Image;
    // versions and identity (2 reports each), BeginAccess, 3 pages of 2 + 8 + 8 segments, EndAccess
    const int reports = 4 + 1 + 18 * 11 + 1;
    for (int n = 1; n <= reports; ++n) {
        SCOPED_TRACE("failing report " + std::to_string(n));
        hid.Reset();
        hid.failCall = n;
        // This differs from writing, where a lost end report makes WriteChangedPages return false:
        // here the pages have already arrived.
        EXPECT_EQ(transfer.ReadDevice(*record), n == reports) << "only a lost EndAccess leaves the read good";
        const auto sets = hid.Sets();
        // Report 5 is the begin report itself. If it fails it has been sent but opened nothing, so
        // one begin is counted and no end is expected.
        const bool bracketOpened = n > 5;
        EXPECT_EQ(std::count(sets.begin(), sets.end(), kBeginAccess), n >= 5 ? 1 : 0);
        EXPECT_EQ(!sets.empty() && sets.back() == kEndAccess, bracketOpened);
        // Each round has to start from the same image, whatever the last read left in it.
        record->Image = before;
    }
}

TEST_F(Transfer, ReadDeviceReplacesProfilesAndButtonsButKeepsTheDeviceHeader) {
    SetUpAnswers();
    const std::vector<uint8_t> original = record->Image;
    std::vector<uint8_t> other = PatternImage(files.model, 77);
    // The other image gets a firmware version of its own, so a device header wrongly copied from
    // it would be noticed.
    DeviceHeaderOf(other.data())->FirmwareVer = 0x99;
    const PageLayout layout = record->Layout();
    for (int k = 0; k < record->PageCount; ++k) layout.Build(other.data(), k, mouse.pages[k].data());

    ASSERT_TRUE(transfer.ReadDevice(*record));
    EXPECT_EQ(0, std::memcmp(record->Image.data(), original.data(), sizeof(DeviceHeader)));
    EXPECT_TRUE(std::equal(record->Image.begin() + sizeof(DeviceHeader), record->Image.end(),
                           other.begin() + sizeof(DeviceHeader)));
    const auto sets = hid.Sets();
    // Versions and identity are asked before the bracket opens, so a mouse can be turned down
    // without any page access.
    EXPECT_EQ(sets[0], (Report{5, 9, 0xFA, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sets[1], (Report{5, 9, 0xFB, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sets[2], kBeginAccess);
    EXPECT_EQ(sets.back(), kEndAccess);
    EXPECT_EQ(hid.Reports()[1].report, (Report{5, 9, 0xFA, 0, 0, 0, 0, 0}))
        << "a query's read repeats its command";
}

TEST_F(Transfer, MouseOfAnotherModelIsNeverRead) {
    SetUpAnswers();
    // The first address differs only in its product. The second is the record's own with the bytes
    // of each half swapped, 0x1209 to 0x0912 and 0x0001 to 0x0100, so an identity read in the
    // wrong byte order does not pass either.
    for (const DeviceAddress other : {DeviceAddress{0x1209, 0x0003}, DeviceAddress{0x0912, 0x0100}}) {
        hid.Reset();
        mouse.identity = other;
        const std::vector<uint8_t> before = record->Image;
        EXPECT_FALSE(transfer.ReadDevice(*record));
        EXPECT_EQ(hid.Sets().size(), 2u) << "versions and identity only";
        EXPECT_EQ(record->Image, before);
    }
}

TEST_F(Transfer, NothingIsSentWhileDeviceIdIsAbsent) {
    record->DeviceID.Clear();
    // With all pages flagged there is work to send, so the refusals below come from the absent
    // identifiers and not from an empty list.
    record->SetAllChangeFlags();
    std::array<uint8_t, kPageBytes> page{};
    EXPECT_FALSE(transfer.WriteSegments(*record, page.data(), 0, 2));
    EXPECT_FALSE(transfer.ReadSegments(*record, page.data(), 0, 2));
    EXPECT_FALSE(transfer.WriteChangedPages(*record));
    EXPECT_FALSE(transfer.ReadDevice(*record));
    EXPECT_FALSE(transfer.CompareChecksums(*record));
    EXPECT_FALSE(transfer.WritePage(*record, page.data(), 32));
    EXPECT_FALSE(commands.Attached(*record));
    EXPECT_FALSE(commands.SetActiveProfile(*record, 1));
    EXPECT_FALSE(commands.GetActiveProfile(*record));
    EXPECT_FALSE(commands.GetVersions(*record));
    EXPECT_FALSE(commands.GetIdentity(*record));
    EXPECT_TRUE(hid.events.empty());
}

TEST_F(Transfer, MissingEntryPointSendsNothing) {
    HidEntryPoints partial = hid.EntryPoints();
    // Neither call below needs to read anything, yet both refuse: one absent entry point is enough
    // to hold back all traffic.
    partial.GetReport = nullptr;
    PageTransfer crippled(partial, hid, {});
    record->SetAllChangeFlags();
    EXPECT_FALSE(crippled.WriteChangedPages(*record));
    EXPECT_FALSE(DeviceCommands(partial).SetActiveProfile(*record, 0));
    EXPECT_TRUE(hid.events.empty());
}

TEST_F(Transfer, TrafficGoesToTheIdentifiersDeviceIdHolds) {
    // The record was created for product 0x0001. The address is taken from DeviceID when the
    // command is sent, so the change takes effect without a new record.
    record->DeviceID.Set({0x1209, 0x0002});
    EXPECT_TRUE(commands.SetActiveProfile(*record, 3));
    ASSERT_EQ(hid.events.size(), 1u);
    EXPECT_EQ(hid.events[0].address, (DeviceAddress{0x1209, 0x0002}));
    EXPECT_EQ(hid.events[0].report, (Report{5, 9, 0xFE, 3, 0, 0, 0, 0}));
}

TEST_F(Transfer, ChecksumsAreComparedPageByPageWithoutBracket) {
    SetUpAnswers();
    MouseHoldsImage();
    EXPECT_TRUE(transfer.CompareChecksums(*record));
    const auto sets = hid.Sets();
    ASSERT_EQ(int(sets.size()), record->PageCount);
    for (int k = 0; k < record->PageCount; ++k)
        EXPECT_EQ(sets[size_t(k)], (Report{5, 9, 0xFC, uint8_t(k), 0, 0, 0, 0}));

    hid.Reset();
    // The simulated mouse reports a checksum one off for page 4 while its bytes stay right. Pages
    // 0 to 4 are then asked, which makes the five queries below.
    mouse.checksums[4] = uint16_t(StoredPageChecksum(mouse.pages[4].data(), 4) + 1);
    EXPECT_FALSE(transfer.CompareChecksums(*record));
    EXPECT_EQ(hid.Sets().size(), 5u) << "stops at the first difference";

    hid.Reset();
    // Without the scripted value the mouse's answers match its pages again, so only the changed
    // device header could make a difference.
    mouse.checksums.clear();
    DeviceHeaderOf(record->Image.data())->FirmwareVer ^= 0xFF;
    EXPECT_TRUE(transfer.CompareChecksums(*record)) << "the device header is not covered";
}

TEST_F(Transfer, WritePageSendsAllEightSegmentsInItsOwnBracket) {
    std::array<uint8_t, kPageBytes> logo;
    logo.fill(0xA5);
    ASSERT_TRUE(transfer.WritePage(*record, logo.data(), 33));
    const auto sets = hid.Sets();
    // Two bracket reports and 8 * 11 for the page. The page number goes into the header as given,
    // and no change flag is needed.
    ASSERT_EQ(sets.size(), 2u + 88u);
    EXPECT_EQ(sets.front(), kBeginAccess);
    EXPECT_EQ(sets[1], (Report{5, 7, 1, 0, 33, 0, 0, 0}));
    EXPECT_EQ(sets.back(), kEndAccess);
}

TEST_F(Transfer, SingleQueriesReadTheirAnswerBytes) {
    SetUpAnswers();
    // All four bytes differ, so any mix-up in their order would show.
    mouse.identity = {0xABCD, 0x0102};
    mouse.activeProfile = 4;
    EXPECT_EQ(commands.GetIdentity(*record), (DeviceAddress{0xABCD, 0x0102})) << "high byte first";
    const auto versions = commands.GetVersions(*record);
    ASSERT_TRUE(versions);
    EXPECT_EQ(versions->hardware, 0x11);
    EXPECT_EQ(versions->firmware, 0x22);
    EXPECT_EQ(commands.GetActiveProfile(*record), 4);
    EXPECT_TRUE(commands.Attached(*record));
    hid.attached = false;
    EXPECT_FALSE(commands.Attached(*record));
    EXPECT_FALSE(commands.GetActiveProfile(*record));
}

}  // namespace

namespace {

// A cut-off write: the working file takes the image (as Apply saves it in
// every case), so only the record remembers what the mouse never took.
class UnwrittenPages : public Transfer {
protected:
    void SaveWorkingFile() {
        // After this, image and file are equal, and dropping the reference image keeps later
        // comparisons from using the older contents. Any page still flagged comes from what the
        // record remembers as unwritten.
        files.images[u"__working.xml"] = record->Image;
        record->DiscardReferenceImage();
    }
};

TEST_F(UnwrittenPages, WhatACutOffWriteLeftOutIsFlaggedAgainUntilWritten) {
    // page 1 (buttons 0-6, 8 segments), then page 2 (buttons 7-9, 4 segments)
    const int page1Reports = 1 + 8 * 11;
    const struct {
        int failingReport;
        int flaggedAfter;  // pages the next change detection flags
        const char* what;
    } cases[] = {
        {1, 2, "the bracket never opened"},
        {2, 2, "the first page cut off"},
        {page1Reports + 1, 1, "the second page cut off"},
        {page1Reports + 4 * 11 + 1, 0, "only the closing EndAccess lost"},
    };
    const std::vector<uint8_t> original = files.images[u"__working.xml"];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeRecord({});
        ButtonHeaderOf(record->Image.data(), 10, 0, 0)->FunExt ^= 1;
        ButtonHeaderOf(record->Image.data(), 10, 0, 9)->FunExt ^= 1;
        ASSERT_EQ(transfer.DetectChanges(*record), 2);
        hid.Reset();
        hid.failCall = c.failingReport;
        EXPECT_FALSE(transfer.WriteChangedPages(*record));
        SaveWorkingFile();
        EXPECT_EQ(transfer.DetectChanges(*record), c.flaggedAfter);
        // Pages go out in ascending order, so page 2 is left over whenever anything is.
        EXPECT_EQ(record->ChangeFlags[2], c.flaggedAfter > 0) << "the page after the cut";

        hid.Reset();
        hid.failCall = 0;
        // No further edit is made: the flags from the detection above are enough to send the rest.
        EXPECT_TRUE(transfer.WriteChangedPages(*record));
        EXPECT_EQ(transfer.DetectChanges(*record), 0) << "written whole, nothing is left";
        files.images[u"__working.xml"] = original;
        hid.Reset();
    }
}

TEST_F(UnwrittenPages, PagesKeptForAMouseThatWasMissingAreWrittenNext) {
    ButtonHeaderOf(record->Image.data(), 10, 1, 3)->FunID ^= 1;  // page 3
    ASSERT_EQ(transfer.DetectChanges(*record), 1);
    // This stands in for a failed write: the flagged pages are remembered although no report was
    // sent.
    record->KeepFlaggedPagesUnwritten();
    SaveWorkingFile();
    ASSERT_EQ(transfer.DetectChanges(*record), 1);
    EXPECT_EQ(record->ChangeFlags[3], 1);
}

TEST_F(UnwrittenPages, ReadingTheMouseLeavesNothingUnwritten) {
    SetUpAnswers();
    // The mouse is filled before the edit, so reading it brings back the bytes from before.
    MouseHoldsImage();
    ButtonHeaderOf(record->Image.data(), 10, 0, 0)->FunExt ^= 1;
    ASSERT_EQ(transfer.DetectChanges(*record), 1);
    record->KeepFlaggedPagesUnwritten();
    // A complete read makes the image match the mouse, so the page remembered above must be
    // forgotten; otherwise it would be flagged again below.
    ASSERT_TRUE(transfer.ReadDevice(*record));
    SaveWorkingFile();
    EXPECT_EQ(transfer.DetectChanges(*record), 0);
}

}  // namespace

// One failed report at every position of every device operation: the mouse's
// answer is lost or the report never arrives. Whatever the position, the
// operation stops at once with failure (or, where the failed report comes after
// everything that matters, with the result the operation gives then), sends
// nothing more than the EndAccess that closes an open bracket, keeps DeviceID,
// writes no file and leaves the image as specified.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "FaultInjector.h"
#include "FirmwareDownload.h"
#include "InterruptedTransfer.h"
#include "PageTransfer.h"
#include "PersonalLogo.h"
#include "PutLibraryProfile.h"
#include "VirtualMouseLink.h"

using namespace orvane;
using namespace orvane::test;

namespace {

const Report kBeginAccess{5, 9, 0xF9, 1, 0, 0, 0, 0};
const Report kEndAccess{5, 9, 0xF9, 0, 0, 0, 0, 0};
constexpr DeviceAddress kMouse{0x1209, 0x0001};
constexpr int kLogoPage = 32;

// What the operation may give when report k of n fails.
enum class Expect {
    Failure,           // failure at every position
    FailureButLast,    // the last report is the closing EndAccess: the result stands without it
};

struct Operation {
    const char* name;
    bool bracketed;
    Expect expect;
    // Runs the operation; true = success.
    std::function<bool(PageTransfer&, DeviceCommands&, DeviceRecord&)> run;
    // Whether the operation may change the image (only the profiles and buttons).
    bool readsIntoImage = false;
};

const Operation kOperations[] = {
    {"whole-configuration write", true, Expect::Failure,
     [](PageTransfer& t, DeviceCommands&, DeviceRecord& r) {
         r.SetAllChangeFlags();
         return t.WriteChangedPages(r);
     }},
    {"ReadDevice", true, Expect::FailureButLast,
     [](PageTransfer& t, DeviceCommands&, DeviceRecord& r) { return t.ReadDevice(r); }, true},
    {"CompareChecksums", false, Expect::Failure,
     [](PageTransfer& t, DeviceCommands&, DeviceRecord& r) { return t.CompareChecksums(r); }},
    {"logo page write", true, Expect::FailureButLast,
     [](PageTransfer& t, DeviceCommands&, DeviceRecord& r) {
         std::array<uint8_t, kPageBytes> logo;
         for (size_t i = 0; i < logo.size(); ++i) logo[i] = uint8_t(i);
         return t.WritePage(r, logo.data(), kLogoPage);
     }},
    {"SetActiveProfile", false, Expect::Failure,
     [](PageTransfer&, DeviceCommands& c, DeviceRecord& r) { return c.SetActiveProfile(r, 2); }},
    {"GetActiveProfile", false, Expect::Failure,
     [](PageTransfer&, DeviceCommands& c, DeviceRecord& r) { return c.GetActiveProfile(r).has_value(); }},
    {"GetVersions", false, Expect::Failure,
     [](PageTransfer&, DeviceCommands& c, DeviceRecord& r) { return c.GetVersions(r).has_value(); }},
    {"GetIdentity", false, Expect::Failure,
     [](PageTransfer&, DeviceCommands& c, DeviceRecord& r) { return c.GetIdentity(r).has_value(); }},
};

class FaultSweep : public testing::Test {
protected:
    void SetUp() override {
        files.model = {5, 2, 10};
        files.images[u"__working.xml"] = PatternImage(files.model, 1);
        record = DeviceRecord::Create(FakePelmar::FactoryFor(files), kMouse.vendor, kMouse.product, {});
        working = record->Image;
    }

    // A mouse that holds the working configuration, as after an Apply.
    std::unique_ptr<VirtualMouse> FreshMouse() const {
        auto mouse = std::make_unique<VirtualMouse>();
        const PageLayout layout = record->Layout();
        for (int k = 0; k < record->PageCount; ++k) {
            VirtualMouse::Page page{};
            layout.Build(working.data(), k, page.data());
            mouse->StorePage(k, page);
        }
        return mouse;
    }

    // Runs `operation` with report `failAt` failing (0 = none) on a fresh mouse
    // and the working image; returns the result and leaves the evidence.
    bool Run(const Operation& operation, int failAt) {
        record->Image = working;
        mouse = FreshMouse();
        VirtualMouseLink link(*mouse);
        FaultInjector injector(link.EntryPoints());
        injector.Arm(failAt);
        PageTransfer transfer(injector.EntryPoints(), link, {});
        DeviceCommands commands(injector.EntryPoints());
        const bool result = operation.run(transfer, commands, *record);
        reports = injector.Reports();
        sets = injector.Sets();
        afterFailure = injector.SetsAfterFailure();
        failedSet = injector.FailedSet();
        beginAccessAt = injector.PositionOf(kBeginAccess);
        return result;
    }

    // Checks one position; every failed check is reported, true when none failed.
    // `bracketAt` is the position of BeginAccess in an undisturbed run.
    bool Handled(const Operation& operation, int k, int total, int bracketAt, bool result) {
        int failures = 0;
        auto check = [&](bool ok, const std::string& what) {
            if (ok) return;
            ++failures;
            ADD_FAILURE() << operation.name << ", report " << k << " of " << total << " failed: " << what;
        };
        const bool mayStand = operation.expect == Expect::FailureButLast && k == total;
        check(mayStand ? result : !result, result ? "reported success" : "reported failure");
        check(reports == k || (operation.bracketed && reports == k + 1), "went on after the failure");

        if (operation.bracketed && k > bracketAt && k < total) {
            check(afterFailure == std::vector<Report>{kEndAccess}, "the bracket was not closed at once");
        } else {
            check(afterFailure.empty(), "sent reports after the failure");
        }
        check(record->DeviceID.Get() == std::optional<DeviceAddress>(kMouse), "DeviceID changed");
        check(files.saves == 0, "a file was written");
        if (operation.readsIntoImage) {
            check(std::equal(working.begin(), working.begin() + sizeof(DeviceHeader), record->Image.begin()),
                  "the device header changed");
        } else {
            check(record->Image == working, "the image changed");
        }
        return failures == 0;
    }

    // Downloads a logo into profile `choice` (or every profile) with every report
    // failing in turn: every page write is tried, each bracket closed at once after
    // a failure, and `activated` made the active profile last whatever failed.
    void SweepPersonalLogo(const char* name, int choice, int activated, int pages);

    FakePelmar::Files files;
    std::unique_ptr<DeviceRecord> record;
    std::vector<uint8_t> working;
    std::unique_ptr<VirtualMouse> mouse;
    int reports = 0;
    std::vector<Report> sets;
    std::vector<Report> afterFailure;
    int beginAccessAt = 0;
    std::optional<Report> failedSet;
};

TEST_F(FaultSweep, EveryOperationHandlesAFailureAtEveryReport) {
    int tried = 0;
    int handled = 0;
    for (const Operation& operation : kOperations) {
        ASSERT_TRUE(Run(operation, 0)) << operation.name << " fails without any fault";
        const int total = reports;
        const int bracketAt = beginAccessAt;
        ASSERT_EQ(bracketAt > 0, operation.bracketed) << operation.name;
        int handledHere = 0;
        for (int k = 1; k <= total; ++k) handledHere += Handled(operation, k, total, bracketAt, Run(operation, k));
        std::printf("%-26s %d/%d fault positions handled\n", operation.name, handledHere, total);
        tried += total;
        handled += handledHere;
    }
    std::printf("%d/%d fault positions handled\n", handled, tried);
    EXPECT_EQ(handled, tried);
}


// ---- Library profiles ----

// A library profile goes into profile 5 with every report failing in turn,
// over a profile 5 that the working file says holds another one. Whatever
// the position, the working file is saved only after the last page, so it
// never claims what the mouse may not hold; and the next start (the rest of
// a segment left open completed, as a program does after another died
// holding the mouse) writes what is missing: after it the mouse holds every
// page of the new configuration, and putting the profile that stood there
// before the cut back over a half-written profile 5 writes it whole again
// rather than selecting it.
TEST_F(FaultSweep, ALibraryWriteCutAtAnyReportIsCompletedByTheNextStart) {
    const int buttons = record->ButtonNum();
    constexpr int kSlot = 4;
    const std::vector<uint8_t> before = ProfileRecordOf(working, buttons, kSlot);
    std::vector<uint8_t> incoming = ProfileRecordOf(PatternImage(files.model, 7), buttons, kSlot);
    const auto put = [&](DeviceRecord& r, PageTransfer& t, DeviceCommands& c, const std::vector<uint8_t>& profile) {
        return PutLibraryProfile(r, t, c, kSlot, profile);
    };
    const auto mouseHolds = [&](const std::vector<uint8_t>& image) {
        const PageLayout layout = record->Layout();
        for (int k = 0; k < record->PageCount; ++k) {
            VirtualMouse::Page page{};
            layout.Build(image.data(), k, page.data());
            // the header page's first segment holds only the device header and the
            // checksum: the mouse interprets neither, and no checksum covers them
            const size_t from = k == 0 ? kSegmentBytes : 0;
            if (!std::equal(page.begin() + long(from), page.end(), mouse->PageAt(k).begin() + long(from)))
                return false;
        }
        return true;
    };
    LibraryWrite write;
    const Operation library{"library write", true, Expect::Failure,
                            [&](PageTransfer& t, DeviceCommands& c, DeviceRecord& r) {
                                files.images[u"__working.xml"] = working;
                                files.saves = 0;
                                r.DiscardReferenceImage();
                                write = put(r, t, c, incoming);
                                return write.done;
                            }};
    const auto cutAt = [&](int failAt) {
        Run(library, failAt);
        return write;
    };
    ASSERT_TRUE(cutAt(0).done);
    const std::vector<uint8_t> expected = record->Image;
    ASSERT_TRUE(mouseHolds(expected));
    const int total = reports;
    int handled = 0;
    for (int k = 1; k <= total; ++k) {
        int failures = 0;
        auto check = [&](bool ok, const std::string& what) {
            if (ok) return;
            ++failures;
            ADD_FAILURE() << "library write, report " << k << " of " << total << " failed: " << what;
        };
        const LibraryWrite cut = cutAt(k);
        check(cut.done == (files.saves == 1), "the working file was saved for a write that failed, or not for one that went");
        const bool claims = ProfileHolds(files.images[u"__working.xml"], buttons, kSlot, incoming);
        check(!claims || mouseHolds(expected), "the working file claims a profile the mouse does not hold whole");
        {
            VirtualMouseLink link(*mouse);
            PageTransfer transfer(link.EntryPoints(), link, {});
            DeviceCommands commands(link.EntryPoints());
            FinishInterruptedTransfer(link.EntryPoints(), kMouse, link);
            // the profile that stood there, as the working file may still say
            const LibraryWrite back = put(*record, transfer, commands, before);
            check(back.done, "putting the former profile back failed: " + back.why);
            check(mouseHolds(working), "the former profile was not written whole again");
            const LibraryWrite again = put(*record, transfer, commands, incoming);
            check(again.done && mouseHolds(expected), "the new profile was not completed");
        }
        handled += failures == 0;
    }
    std::printf("library write              %d/%d fault positions handled\n", handled, total);
    EXPECT_EQ(handled, total);
}

// ---- Personal Logo ----

void FaultSweep::SweepPersonalLogo(const char* name, int choice, int activated, int pages) {
    LogoPage logo;
    for (size_t i = 0; i < logo.size(); ++i) logo[i] = uint8_t(i * 3 + choice);
    const Operation download{name, true, Expect::Failure, [&](PageTransfer& t, DeviceCommands& c, DeviceRecord& r) {
                                 return DownloadPersonalLogo(t, c, r, logo, choice, activated);
                             }};
    ASSERT_TRUE(Run(download, 0));
    const int total = reports;
    const Report activate = ControlReport(kSetActiveProfile, uint8_t(activated));
    int handled = 0;
    for (int k = 1; k <= total; ++k) {
        const bool result = Run(download, k);
        int failures = 0;
        auto check = [&](bool ok, const std::string& what) {
            if (ok) return;
            ++failures;
            ADD_FAILURE() << name << ", report " << k << " of " << total << " failed: " << what;
        };
        // a page whose closing EndAccess is lost still holds the logo
        check(result == (failedSet == kEndAccess), result ? "reported success" : "reported failure");
        check(std::count(sets.begin(), sets.end(), kBeginAccess) == pages, "a page write was skipped");
        if (choice != kAllProfiles)
            for (const Report& set : sets)
                if (set[1] == kSegmentCommand) check(set[4] == kLogoPage + choice - 1, "another page addressed");
        check(!sets.empty() && sets.back() == activate, "the profile was not activated last");
        const bool failedInsideBracket = !afterFailure.empty() && afterFailure.front() != kBeginAccess &&
                                         afterFailure.front() != activate;
        if (failedInsideBracket) check(afterFailure.front() == kEndAccess, "the bracket was not closed at once");
        check(record->DeviceID.Get() == std::optional<DeviceAddress>(kMouse), "DeviceID changed");
        check(files.saves == 0 && record->Image == working, "the configuration changed");
        handled += failures == 0;
    }
    std::printf("%-26s %d/%d fault positions handled\n", name, handled, total);
    EXPECT_EQ(handled, total);
}

TEST_F(FaultSweep, PersonalLogoTriesEveryPageAndClosesEachBracket) {
    SweepPersonalLogo("Personal Logo", kAllProfiles, 1, files.model.profileNum);
}

TEST_F(FaultSweep, PersonalLogoIntoOneProfileActivatesItWhateverFails) {
    SweepPersonalLogo("Personal Logo, one profile", 3, 2, 1);
}

// ---- firmware download ----

constexpr DeviceAddress kLoaderIds{0x1209, 0x0002};
const Report kEraseFirmware{5, 0x0C, 1, 2, 0, 0, 0, 0};

// Three used blocks: every report of the first two and of the one after them,
// with the erase, the finish, the status questions and the restart around them.
FirmwareImage ThreeBlocks() {
    FirmwareImage image;
    for (size_t b : {0u, 1u, 7u}) {
        image.blockMap[b] = kBlockUsed;
        for (size_t i = 0; i < kFirmwareBlockBytes; ++i) image.bytes[b * kFirmwareBlockBytes + i] = uint8_t(b + i);
    }
    return image;
}

struct DownloadRun {
    int code = -1;
    int reports = 0;
    int presenceChecks = 0;
    std::vector<Report> afterFailure;
    int erasePosition = 0;
    int firstBlockPosition = 0;
};

DownloadRun Download(DeviceRecord& record, int failReport, int failPresence) {
    VirtualMouse mouse(VirtualMouse::Identity{kMouse, kLoaderIds, 1, 1}, VirtualMouse::Clock::now());
    VirtualMouseLink link(mouse);
    FaultInjector injector(link.EntryPoints());
    injector.Arm(failReport, failPresence);
    DownloadRun run;
    FirmwareDownload(injector.EntryPoints(), link, record, ThreeBlocks(), false).Run([&](int code) {
        if (code != kDownloadOnePercent) run.code = code;
    });
    run.reports = injector.Reports();
    run.presenceChecks = injector.PresenceChecks();
    run.afterFailure = injector.SetsAfterFailure();
    run.erasePosition = injector.PositionOf(kEraseFirmware);
    run.firstBlockPosition = injector.PositionOf(Report{5, 0x0C, 1, 4, 0x40, 0, 0, 0});
    return run;
}

TEST_F(FaultSweep, FirmwareDownloadHandlesAFailureAtEveryReportAndPresenceCheck) {
    const DownloadRun clean = Download(*record, 0, 0);
    ASSERT_EQ(clean.code, kDownloadFinished);
    ASSERT_GT(clean.erasePosition, 0);
    ASSERT_GT(clean.firstBlockPosition, clean.erasePosition);
    int handled = 0;
    for (int k = 1; k <= clean.reports; ++k) {
        const DownloadRun run = Download(*record, k, 0);
        const bool erasing = k >= clean.erasePosition && k < clean.firstBlockPosition;
        int failures = 0;
        auto check = [&](bool ok, const std::string& what) {
            if (ok) return;
            ++failures;
            ADD_FAILURE() << "firmware download, report " << k << " of " << clean.reports << " failed: " << what;
        };
        check(run.code == (erasing ? kDownloadEraseFailed : kDownloadFailed), "code " + std::to_string(run.code));
        check(run.reports == k && run.afterFailure.empty(), "went on after the failure");
        check(record->DeviceID.Get() == std::optional<DeviceAddress>(kMouse), "DeviceID not restored");
        check(!record->DeviceID.DownloadRunning(), "the download still holds the mouse");
        handled += failures == 0;
    }
    // a mouse missed once while it restarts is looked for again
    for (int j = 1; j <= clean.presenceChecks; ++j) {
        const DownloadRun run = Download(*record, 0, j);
        const bool ok = run.code == kDownloadFinished && run.presenceChecks == clean.presenceChecks + 1 &&
                        record->DeviceID.Get() == std::optional<DeviceAddress>(kMouse);
        EXPECT_TRUE(ok) << "presence check " << j << " of " << clean.presenceChecks << " missed the mouse";
        handled += ok;
    }
    const int tried = clean.reports + clean.presenceChecks;
    std::printf("%-26s %d/%d fault positions handled\n", "firmware download", handled, tried);
    EXPECT_EQ(handled, tried);
}

}  // namespace

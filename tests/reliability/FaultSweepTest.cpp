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
#include "PageTransfer.h"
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

    FakePelmar::Files files;
    std::unique_ptr<DeviceRecord> record;
    std::vector<uint8_t> working;
    std::unique_ptr<VirtualMouse> mouse;
    int reports = 0;
    std::vector<Report> sets;
    std::vector<Report> afterFailure;
    int beginAccessAt = 0;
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

}  // namespace

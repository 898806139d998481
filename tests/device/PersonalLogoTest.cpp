/*
 * Runs DownloadPersonalLogo() against a VirtualMouse and checks which pages hold the logo and
 * which profile is active afterwards. Transfer and commands both reach the mouse through link, so
 * its state shows the combined effect. The choice counts profiles from 1 and the active profile
 * from 0: choice 2 writes page 33 and activates profile 1.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "PageTransfer.h"
#include "PersonalLogo.h"
#include "VirtualMouseLink.h"

namespace orvane {
namespace {

using test::FakePelmar;
using test::VirtualMouseLink;

// A three-profile model on a strict virtual mouse, its logo pages empty.
class PersonalLogoTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.model.profileNum = 3;
        files.images[u"__working.xml"] = test::PatternImage(files.model, 1);
        record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
        mouse.SetStrict(true);
        // No test expects profile 4 at the end, so a result of 1 or 2 must come from the download
        // itself.
        mouse.SetActiveProfile(4);
        // Each eighth byte gets its own value from 1 to 64, the last at offset 504, so a lost or
        // misplaced segment shows.
        for (int i = 0; i < 64; ++i) logo[size_t(i * 8)] = uint8_t(i + 1);
    }

    bool Download(int choice, int currentProfile) {
        return DownloadPersonalLogo(transfer, commands, *record, logo, choice, currentProfile);
    }
    bool PageHoldsLogo(int page) const { return mouse.PageAt(page) == VirtualMouse::Page(logo); }

    FakePelmar::Files files;
    std::unique_ptr<DeviceRecord> record;
    VirtualMouse mouse;
    VirtualMouseLink link{mouse};
    PageTransfer transfer{link.EntryPoints(), link, {}};
    DeviceCommands commands{link.EntryPoints()};
    LogoPage logo{};
};

TEST_F(PersonalLogoTest, AllProfilesGetTheLogoAndTheEditedProfileStays) {
    ASSERT_TRUE(Download(kAllProfiles, 1));
    EXPECT_TRUE(PageHoldsLogo(32));
    EXPECT_TRUE(PageHoldsLogo(33));
    EXPECT_TRUE(PageHoldsLogo(34));
    EXPECT_FALSE(PageHoldsLogo(35)) << "the model has three profiles";
    EXPECT_EQ(mouse.ActiveProfile(), 1);
    EXPECT_EQ(mouse.Counters().early, 0);
}

TEST_F(PersonalLogoTest, OneProfileGetsTheLogoAndBecomesActive) {
    // The current profile, 0, is passed but not restored: the chosen one wins.
    ASSERT_TRUE(Download(2, 0));
    EXPECT_TRUE(PageHoldsLogo(33));
    EXPECT_FALSE(PageHoldsLogo(32));
    EXPECT_FALSE(PageHoldsLogo(34));
    EXPECT_EQ(mouse.ActiveProfile(), 1);
}

TEST_F(PersonalLogoTest, FailedWriteIsReportedAndTheOtherPagesStillGo) {
    mouse.FailReport(3);  // inside the first page
    EXPECT_FALSE(Download(kAllProfiles, 2));
    EXPECT_FALSE(PageHoldsLogo(32));
    // A failed page makes the result false but neither stops the later pages nor the switch to the
    // current profile.
    EXPECT_TRUE(PageHoldsLogo(33));
    EXPECT_TRUE(PageHoldsLogo(34));
    EXPECT_EQ(mouse.ActiveProfile(), 2);
}

TEST_F(PersonalLogoTest, ProfilesTheModelLacksSendNothing) {
    // Choice 0 lies below the first profile and 4 just above the third; both must be refused
    // before the first report.
    for (int choice : {0, 4, 5, 254}) EXPECT_FALSE(Download(choice, 0)) << choice;
    EXPECT_EQ(mouse.Counters().reports, 0);
}

}  // namespace
}  // namespace orvane

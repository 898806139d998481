/*
 * Checks how the DPI rates are stepped, first in StepRate alone and then through the buttons of
 * the basic settings panel. The panel tests write rates straight into the record's image, let the
 * panel show them, click, and read back both the label and the image. Rates are kept in hundreds
 * of DPI, so 32 is shown as 3200.
 */
#include "CBasicInfoDlg.h"
#include "CButtonST.h"
#include "DeviceRecord.h"
#include "DpiStep.h"
#include "ManagerFixture.h"
#include "PageTransfer.h"
#include "Selection.h"
#include "StartupContext.h"

using namespace orvane;

namespace {

struct StepCase {
    int from;
    bool up;
    int to;
};

// With limits 4 and 10, a value below the range climbs one step at a time (2 to 3) but wraps to 10
// going down; one above it wraps to 4 going up and steps down normally (12 to 11).
TEST(DpiStep, WrapsInsideTheRangeAndClimbsIntoItFromBelow) {
    // range 400-1000 DPI
    const StepCase cases[] = {{10, true, 4}, {4, false, 10}, {8, true, 9},  {8, false, 7},
                              {2, true, 3},  {2, false, 10}, {12, true, 4}, {12, false, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(StepRate(uint8_t(c.from), 4, 10, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

class BasicSettings : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        OpenMainWindow();
        panel = Selection::Current().Panels.BasicInfo;
        ASSERT_NE(panel, nullptr);
    }
    // Refers into the record's image, so an assignment changes the configuration itself; the panel
    // shows it only after ShowValues().
    ProfileHeader& Header(int profile) {
        return *ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), profile);
    }
    QString Shown(int id) { return panel->button(id)->text(); }
    void Click(int id) { panel->button(id)->click(); }

    CBasicInfoDlg* panel = nullptr;
};

TEST_F(BasicSettings, StepsWrapAtTheModelsRange) {
    // the sample model offers 400-3200 DPI
    Header(0).X_Rate = 32;
    Header(0).Y_Rate = 4;
    panel->ShowValues();
    EXPECT_EQ(Shown(CBasicInfoDlg::kXValue), "3200");
    Click(CBasicInfoDlg::kXUp);
    EXPECT_EQ(Shown(CBasicInfoDlg::kXValue), "400");
    Click(CBasicInfoDlg::kXDown);
    EXPECT_EQ(Shown(CBasicInfoDlg::kXValue), "3200");
    Click(CBasicInfoDlg::kYDown);
    EXPECT_EQ(Shown(CBasicInfoDlg::kYValue), "3200");
    // Y stands at 32 here: the first click wraps to 4, the second gives 5.
    Click(CBasicInfoDlg::kYUp);
    Click(CBasicInfoDlg::kYUp);
    EXPECT_EQ(Header(0).Y_Rate, 5);
    EXPECT_EQ(Header(0).X_Rate, 32);
}

TEST_F(BasicSettings, OneStepChangesOneRateOfTheCurrentProfileAndFlagsPageZeroOnly) {
    Selection::Current().CurrentProfile = 3;
    panel->ShowValues();
    const std::vector<uint8_t> before = Record().Image;
    Click(CBasicInfoDlg::kYDown);
    // With exactly one differing byte, `at` is its offset in the image.
    size_t differing = 0, at = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != Record().Image[i]) ++differing, at = i;
    EXPECT_EQ(differing, 1u);
    EXPECT_EQ(at, size_t(reinterpret_cast<uint8_t*>(&Header(3).Y_Rate) - Record().Image.data()));
    EXPECT_EQ(Shown(CBasicInfoDlg::kYValue), QString::number(Header(3).Y_Rate * 100));

    const StartupContext& c = StartupContext::Current();
    PageTransfer transfer(c.Hid, sleeper, c.Dumps());
    // The result is the number of changed pages.
    EXPECT_EQ(transfer.DetectChanges(Record()), 1);
    EXPECT_EQ(Record().ChangeFlags[0], 1);
}

}  // namespace

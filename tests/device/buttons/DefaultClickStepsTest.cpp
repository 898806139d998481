/*
 * Checks the steps given to mouse buttons that have none, and the writing and counting of steps in
 * a button record. A record has room for 16 steps of 4 bytes, and the first empty one ends the
 * list.
 */
#include <gtest/gtest.h>

#include "ButtonMaking.h"
#include "ButtonSteps.h"
#include "DefaultClickSteps.h"

using namespace orvane;
using orvane::testing_buttons::MakeButton;

namespace {

bool SameStep(const UsageRecord& a, const UsageRecord& b) {
    return a.UsageID == b.UsageID && a.Usage == b.Usage && a.MiniSec == b.MiniSec;
}

TEST(DefaultClickSteps, OneClickForMouseFunctions) {
    ButtonHeader button = MakeButton(FunctionKind::MouseSingle, 1, ClickMode::Toggle);
    ASSERT_TRUE(GiveDefaultClickSteps(button));
    EXPECT_EQ(StepsInUse(button), 2);
    EXPECT_TRUE(SameStep(button.Steps[0], {0x4D, 0x80, 2}));
    EXPECT_TRUE(SameStep(button.Steps[1], {0x4D, 0x00, 2}));
    // Two steps of 4 bytes each. The three checks after this one make sure that index, kind, click
    // mode and FunExt are kept.
    EXPECT_EQ(button.ButtonSize, 8);
    EXPECT_EQ(button.BtnIndex, 3);
    EXPECT_EQ(button.FunID, 0x41);
    EXPECT_EQ(button.FunExt, 1);
}

TEST(DefaultClickSteps, TwoClicksForTheDoubleClickButStillEightBytes) {
    ButtonHeader button = MakeButton(FunctionKind::MouseSingle, 5);
    ASSERT_TRUE(GiveDefaultClickSteps(button));
    EXPECT_EQ(StepsInUse(button), 4);
    EXPECT_TRUE(SameStep(button.Steps[2], {0x4D, 0x80, 2}));
    EXPECT_TRUE(SameStep(button.Steps[3], {0x4D, 0x00, 2}));
    // Four steps would fill 16 bytes, but ButtonSize stays at 8 here, so it cannot be used to
    // count these steps.
    EXPECT_EQ(button.ButtonSize, 8);
}

TEST(DefaultClickSteps, ExistingStepsAndOtherKindsAreLeftAlone) {
    ButtonHeader recorded = MakeButton(FunctionKind::MouseSingle, 5);
    // A single recorded step is enough to block the defaults; its unusual time of 7 would reveal
    // an overwrite.
    recorded.Steps[0] = {0x4D, 0x80, 7};
    EXPECT_FALSE(GiveDefaultClickSteps(recorded));
    EXPECT_EQ(uint16_t(recorded.Steps[0].MiniSec), 7);
    EXPECT_EQ(StepsInUse(recorded), 1);

    ButtonHeader key = MakeButton(FunctionKind::KeybdSingle);
    EXPECT_FALSE(GiveDefaultClickSteps(key));
    EXPECT_EQ(StepsInUse(key), 0);
}

TEST(ButtonSteps, WriteKeepsSixteenAndCountsStepsBeforeTheFirstEmpty) {
    ButtonHeader button = MakeButton(FunctionKind::KeybdMacro);
    UsageRecord many[20];
    for (UsageRecord& step : many) step = {0x04, 0x80, 2};
    WriteSteps(button, many);
    EXPECT_EQ(StepsInUse(button), 16);
    // Of the twenty steps sixteen are kept: 16 * 4 = 64 bytes.
    EXPECT_EQ(button.ButtonSize, 64);

    // The empty second record ends the list, so the third does not count and the size is 4.
    const UsageRecord withGap[] = {{0x04, 0x80, 2}, {0x00, 0x00, 0}, {0x05, 0x80, 2}};
    WriteSteps(button, withGap);
    EXPECT_EQ(StepsOf(button).size(), 1u);
    EXPECT_EQ(button.ButtonSize, 4);
    EXPECT_EQ(button.Steps[3].UsageID, 0) << "records after the written steps are cleared";
    EXPECT_EQ(button.FunID, uint8_t(FunctionKind::KeybdMacro));
}

}  // namespace

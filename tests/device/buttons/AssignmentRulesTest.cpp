/*
 * Checks when a new button function is refused so that a profile keeps a plain left click. The
 * rules look at the whole profile, a vector of button records, and return either a message key or
 * nullopt when the change is allowed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AssignmentRules.h"
#include "ButtonMaking.h"
#include "FunctionMenu.h"

using namespace orvane;
using orvane::testing_buttons::LeftClick;
using orvane::testing_buttons::MakeButton;

namespace {

const ButtonHeader kRightClick = MakeButton(FunctionKind::MouseSingle, 1);
const ButtonHeader kMacro = MakeButton(FunctionKind::KeybdMacro);

TEST(AssignmentRules, TheOnlyPlainLeftClickKeepsItsFunction) {
    const std::vector<ButtonHeader> profile{LeftClick(), kRightClick, kMacro};
    EXPECT_TRUE(IsLastPlainLeftClick(profile, 0));
    // The left click entry is missing here because choosing it again leaves the profile with its
    // left click; the check after the loop expects it to be allowed.
    for (int entry : {0, 2, 6, 7, 9, 11})
        EXPECT_EQ(MenuAssignmentRefusal(profile, 0, entry), kNeedOneButtonKey);
    EXPECT_EQ(MenuAssignmentRefusal(profile, 0, kLeftClickEntry), std::nullopt);
    EXPECT_EQ(ClickModeRefusal(profile, 0), kNeedOneButtonKey);
    // other buttons are free
    EXPECT_EQ(MenuAssignmentRefusal(profile, 1, 0), std::nullopt);
    EXPECT_EQ(ClickModeRefusal(profile, 1), std::nullopt);
}

TEST(AssignmentRules, OfTwoPlainLeftClicksEitherMayGoButNotBoth) {
    std::vector<ButtonHeader> profile{LeftClick(), kMacro, LeftClick()};
    EXPECT_EQ(MenuAssignmentRefusal(profile, 0, 0), std::nullopt);
    // Once button 0 has really changed, button 2 holds the only plain left click, so the same
    // request is now refused.
    profile[0] = *ButtonForMenuEntry(profile[0], 0);
    EXPECT_EQ(MenuAssignmentRefusal(profile, 2, 0), kNeedOneButtonKey);
}

TEST(AssignmentRules, LeftClickInAClickModeIsNotPlainAndNotProtected) {
    for (ClickMode mode : {ClickMode::Continue, ClickMode::Toggle, ClickMode::Hold}) {
        const std::vector<ButtonHeader> profile{LeftClick(mode), kMacro};
        EXPECT_FALSE(IsLastPlainLeftClick(profile, 0));
        EXPECT_EQ(MenuAssignmentRefusal(profile, 0, 0), std::nullopt);
        EXPECT_EQ(ClickModeRefusal(profile, 0), std::nullopt);
    }
}

TEST(AssignmentRules, SwitchDpiIsAlwaysRefused) {
    // Two left clicks rule out the other refusal, so the key must come from the Switch DPI entry
    // itself.
    const std::vector<ButtonHeader> profile{LeftClick(), MakeButton(FunctionKind::SwitchDPI), LeftClick()};
    for (int button : {0, 1})
        EXPECT_EQ(MenuAssignmentRefusal(profile, button, kSwitchDpiEntry), kFunctionNotSupportedKey);
}

}  // namespace

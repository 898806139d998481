/*
 * Applies ButtonEdit values to small profiles in memory through ApplyButtonEdit and checks both
 * the outcome and the button records. The first test goes through edits that must not happen and
 * compares the profile byte for byte with its copy. The second runs a chain of edits on one
 * profile, each starting from what the one before left, so their order matters. A keyboard layout
 * is passed only for the edit that types a text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AssignmentRules.h"
#include "ButtonEditing.h"
#include "UsKeyboardLayout.h"

using namespace orvane;

namespace {

// FunID holds the function kind and the click mode together, joined by OR. BtnIndex is 7, which is
// no position in these short profiles, so an edit that renumbered the button would show. The steps
// start as zeros.
ButtonHeader Button(FunctionKind kind, uint8_t funExt = 0, ClickMode mode = ClickMode::Normal) {
    ButtonHeader button{};
    button.BtnIndex = 7;
    button.FunID = uint8_t(uint8_t(kind) | uint8_t(mode));
    button.FunExt = funExt;
    return button;
}

// The plain left click: FunExt 0 in normal mode. The refusals below turn on whether a profile
// still has one of these.
const ButtonHeader kLeft = Button(FunctionKind::MouseSingle);
const ButtonHeader kDouble = Button(FunctionKind::MouseSingle, 5);
const ButtonHeader kMacro = Button(FunctionKind::KeybdMacro);
const ButtonHeader kString = Button(FunctionKind::KeybdString);

// Without an entry the edit changes the mode alone. Entries are the menu's numbers, here 0 for
// off, 1 and 2 for left and right click, 8 macro, 9 string, 10 Switch DPI and 11 profile switch.
ButtonEdit Edit(int button, std::optional<int> entry, std::optional<ClickMode> mode = {}) {
    ButtonEdit edit;
    edit.button = button;
    edit.menuEntry = entry;
    edit.mode = mode;
    return edit;
}

// The sizes are compared first, so that memcmp does not read past the end of the shorter vector.
bool SameBytes(const std::vector<ButtonHeader>& a, const std::vector<ButtonHeader>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ButtonHeader)) == 0;
}

struct NotDoneCase {
    const char* what;
    std::vector<ButtonHeader> profile;
    ButtonEdit edit;
    ButtonEditOutcome::Status status;
    std::u16string_view refusalKey;
};

TEST(ButtonEditing, RefusedOrUnofferedEditsLeaveTheProfileAsItWas) {
    // Button 0 is the only plain left click in each of these profiles. Taking it away is refused,
    // and so is giving it a mode, since a left click in Toggle or Hold no longer counts as plain.
    // The remaining cases edit button 1 and leave that click alone, so their outcome comes from
    // the function or the mode asked for. A mode that is not offered has no refusal key.
    const NotDoneCase cases[] = {
        {"the last plain left click taken away",
         {kLeft, kMacro},
         Edit(0, 0),
         ButtonEditOutcome::kRefused,
         kNeedOneButtonKey},
        {"the last plain left click given a mode",
         {kLeft, kMacro},
         Edit(0, {}, ClickMode::Toggle),
         ButtonEditOutcome::kRefused,
         kNeedOneButtonKey},
        {"left click assigned to it again, but in a mode",
         {kLeft, kMacro},
         Edit(0, 1, ClickMode::Hold),
         ButtonEditOutcome::kRefused,
         kNeedOneButtonKey},
        {"Switch DPI", {kLeft, kMacro}, Edit(1, 10), ButtonEditOutcome::kRefused, kFunctionNotSupportedKey},
        {"hold for a macro",
         {kLeft, kMacro},
         Edit(1, {}, ClickMode::Hold),
         ButtonEditOutcome::kModeNotOffered,
         {}},
        {"hold for a double click",
         {kLeft, kDouble},
         Edit(1, {}, ClickMode::Hold),
         ButtonEditOutcome::kModeNotOffered,
         {}},
        {"a mode for a string",
         {kLeft, kString},
         Edit(1, {}, ClickMode::Continue),
         ButtonEditOutcome::kModeNotOffered,
         {}},
        {"a mode for a new profile switch",
         {kLeft, kMacro},
         Edit(1, 11, ClickMode::Toggle),
         ButtonEditOutcome::kModeNotOffered,
         {}},
    };
    for (const NotDoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit works on a copy, and the case keeps the original to compare with.
        std::vector<ButtonHeader> profile = c.profile;
        const ButtonEditOutcome outcome = ApplyButtonEdit(profile, c.edit, nullptr);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.refusalKey, c.refusalKey);
        EXPECT_TRUE(SameBytes(profile, c.profile));
    }
}

TEST(ButtonEditing, AssignsAsTheMenuAndFillsAsThePanels) {
    // Two plain left clicks, so that button 0 may change while button 2 still meets the rule.
    std::vector<ButtonHeader> profile{kLeft, kMacro, kLeft};
    profile[1].Steps[0] = {0x04, 0x80, 2};

    // a second plain left click frees the first, also for a mode
    ButtonEditOutcome outcome = ApplyButtonEdit(profile, Edit(0, 2, ClickMode::Continue), nullptr);
    ASSERT_EQ(outcome.status, ButtonEditOutcome::kDone);
    EXPECT_EQ(profile[0].BtnIndex, 7);
    // 0x01 for a single click joined with 0x20 for Continue; the right click itself is in FunExt,
    // 1.
    EXPECT_EQ(profile[0].FunID, 0x21);
    EXPECT_EQ(profile[0].FunExt, 1);
    EXPECT_EQ(profile[0].ButtonSize, 8) << "default click steps";
    EXPECT_EQ(profile[0].Steps[0].UsageID, 0x4D);

    ButtonEdit macro = Edit(1, 8);
    macro.steps = {{0x05, 0x80, 2}, {0x05, 0x00, 30}};
    ASSERT_EQ(ApplyButtonEdit(profile, macro, nullptr).status, ButtonEditOutcome::kDone);
    // Two steps of four bytes each.
    EXPECT_EQ(profile[1].ButtonSize, 8);
    EXPECT_EQ(uint16_t(profile[1].Steps[1].MiniSec), 30);
    EXPECT_EQ(profile[1].Steps[2].UsageID, 0) << "the old steps are gone";

    ButtonEdit text = Edit(1, 9);
    // Turning characters into key usages needs a layout, so this edit gets one where the others
    // pass null.
    text.text = u"Ab1!";
    const UsKeyboardLayout us;
    ASSERT_EQ(ApplyButtonEdit(profile, text, &us).status, ButtonEditOutcome::kDone);
    EXPECT_EQ(profile[1].FunID, 5);
    // Four characters take one step of four bytes each. The last, "!", has the usage ID 0x1E, that
    // of the key it shares with "1" on the US layout.
    EXPECT_EQ(profile[1].ButtonSize, 16);
    EXPECT_EQ(profile[1].Steps[3].UsageID, 0x1E);
    EXPECT_EQ(profile[1].Steps[3].Usage, 0x80);

    ButtonEdit target = Edit(1, 11);
    target.profile = 2;
    ASSERT_EQ(ApplyButtonEdit(profile, target, nullptr).status, ButtonEditOutcome::kDone);
    EXPECT_EQ(profile[1].FunID, 10);
    // The target profile is zero-based and goes into FunExt. A profile switch has no steps, so the
    // size falls from 16 to 0.
    EXPECT_EQ(profile[1].FunExt, 2);
    EXPECT_EQ(profile[1].ButtonSize, 0);

    // the mode alone keeps the function and its steps
    ASSERT_EQ(ApplyButtonEdit(profile, Edit(0, {}, ClickMode::Normal), nullptr).status,
              ButtonEditOutcome::kDone);
    // Normal mode takes away the 0x20 that the first edit of this test set and leaves the kind,
    // 0x01.
    EXPECT_EQ(profile[0].FunID, 0x01);
    EXPECT_EQ(profile[0].ButtonSize, 8);
}

}  // namespace

/*
 * Covers the decisions behind the macro editor: its titles and buttons, the text of each list row,
 * which delays may be changed, the selection and the click mode. Rows are worked out from the
 * button's steps, with row 2n for the key of step n and row 2n + 1 for the delay after it. The row
 * numbers in these tests all follow from that.
 */
#include <gtest/gtest.h>

#include "ButtonMaking.h"
#include "MacroEditorRules.h"

using namespace orvane;
using orvane::testing_buttons::MakeButton;

namespace {

TEST(MacroEditorView, TitleAndButtonsFollowTheKind) {
    const auto doubleClick = MacroEditorViewOf(MakeButton(FunctionKind::MouseSingle, 5));
    ASSERT_TRUE(doubleClick);
    EXPECT_EQ(doubleClick->titleFirst, u"Str_Mouse");
    EXPECT_EQ(doubleClick->titleSecond, u"Str_MouseDoubleClick");
    EXPECT_FALSE(doubleClick->showRecord);
    EXPECT_FALSE(doubleClick->showHold);

    EXPECT_EQ(MacroEditorViewOf(MakeButton(FunctionKind::MouseSingle, 7))->titleSecond,
              u"Str_MouseRihtScroll");
    // from 8 up the editor reads a mouse function as the left click
    const auto high = MacroEditorViewOf(MakeButton(FunctionKind::MouseSingle, 9));
    EXPECT_EQ(high->titleSecond, u"Str_MouseLeftClick");
    EXPECT_TRUE(high->showHold);

    const auto single = MacroEditorViewOf(MakeButton(FunctionKind::KeybdSingle));
    EXPECT_EQ(single->titleFirst, u"Str_Keyboard");
    EXPECT_EQ(single->titleSecond, u"Str_KeybdSingle");
    EXPECT_TRUE(single->showRecord && single->showHold);

    const auto macro = MacroEditorViewOf(MakeButton(FunctionKind::KeybdMacro));
    EXPECT_EQ(macro->titleSecond, u"Str_KeybdMacro");
    EXPECT_TRUE(macro->showRecord);
    EXPECT_FALSE(macro->showHold);

    // A keyboard string has no view in this editor, so the optional must be tested before use for
    // kinds that may lack one.
    EXPECT_FALSE(MacroEditorViewOf(MakeButton(FunctionKind::KeybdString)));
}

TEST(StepRows, KeyRowsNameTheKeyOrTheClickAndDelayRowsShowTheDelay) {
    ButtonHeader key = MakeButton(FunctionKind::KeybdMacro);
    key.Steps[0] = {0x04, 0x80, 15};
    key.Steps[1] = {0x04, 0x00, 2};
    EXPECT_EQ(StepRowText(key, 0), u"A\u2193");
    // Row 1 is the delay of step 0. Delays are stored in units of ten milliseconds, so 15 is 150
    // ms and shows as 00.15.
    EXPECT_EQ(StepRowText(key, 1), u"00hr00min00.15sec");
    EXPECT_EQ(StepRowText(key, 2), u"A\u2191");

    ButtonHeader click = MakeButton(FunctionKind::MouseSingle);
    click.Steps[0] = {0x4D, 0x80, 2};
    click.Steps[1] = {0x4D, 0x00, 2};
    // In a mouse function the key rows read CLK whatever key name the stored usage would have.
    EXPECT_EQ(StepRowText(click, 0), u"CLK\u2193");
    EXPECT_EQ(StepRowText(click, 2), u"CLK\u2191");
    EXPECT_EQ(StepRowText(click, 3, {u"h", u"m", u"s"}), u"00h00m00.02s");
}

TEST(StepRows, DelayFieldsOpenOnDelayRowsTheUserMaySet) {
    const ButtonHeader doubleClick = MakeButton(FunctionKind::MouseSingle, 5);
    // Rows 0 and 2 are key rows and -1 is no row. Rows 1, 3 and 5 are the delays of the first
    // three steps, which are fixed in a double click; only row 7, after the fourth step, is open.
    for (int row : {-1, 0, 1, 2, 3, 5}) EXPECT_FALSE(IsEditableDelayRow(doubleClick, row)) << row;
    EXPECT_TRUE(IsEditableDelayRow(doubleClick, 7));

    const ButtonHeader hold = MakeButton(FunctionKind::KeybdSingle, 0, ClickMode::Hold);
    // In Hold mode the delay after the press is fixed and the one after the release is open.
    EXPECT_FALSE(IsEditableDelayRow(hold, 1));
    EXPECT_TRUE(IsEditableDelayRow(hold, 3));

    const ButtonHeader click = MakeButton(FunctionKind::MouseSingle, 0, ClickMode::Toggle);
    EXPECT_TRUE(IsEditableDelayRow(click, 1));
}

TEST(StepRows, SelectionAfterRebuildStaysInsideTheList) {
    // The second argument counts steps, not rows: two steps have rows 0 to 3, so 9 drops to 3. No
    // steps leave -1, which means no selection.
    EXPECT_EQ(SelectedRowAfterRebuild(5, 0), -1);
    EXPECT_EQ(SelectedRowAfterRebuild(9, 2), 3);
    EXPECT_EQ(SelectedRowAfterRebuild(2, 2), 2);
    EXPECT_EQ(SelectedRowAfterRebuild(-1, 2), -1);
}

TEST(ClickModeButtons, PressingSetsTheModeOrReturnsToNormal) {
    EXPECT_EQ(ClickModeAfterPress(ClickMode::Normal, ClickMode::Continue), ClickMode::Continue);
    EXPECT_EQ(ClickModeAfterPress(ClickMode::Continue, ClickMode::Continue), ClickMode::Normal);
    EXPECT_EQ(ClickModeAfterPress(ClickMode::Continue, ClickMode::Toggle), ClickMode::Toggle);

    ButtonHeader button = MakeButton(FunctionKind::MouseSingle, 2);
    button.FunID |= 0x80;
    SetClickMode(button, ClickMode::Hold);
    // FunID packs three things: bit 7, the mode bits (0x60 for Hold) and the kind, here 1,
    // together 0xE1. Setting a mode may replace the middle part only.
    EXPECT_EQ(button.FunID, 0x80 | 0x60 | 1);
    EXPECT_EQ(ClickModeOf(button), ClickMode::Hold);
}

}  // namespace

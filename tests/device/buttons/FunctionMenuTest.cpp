/*
 * Turns menu entry numbers into text keys and into button headers ready to be assigned. The table
 * covers entries that give a function and starts from a button full of old settings, so that a
 * leftover shows in a byte comparison. Entries that give no button are checked apart.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ButtonMaking.h"
#include "FunctionMenu.h"

using namespace orvane;
using orvane::testing_buttons::MakeButton;

namespace {

struct EntryCase {
    int entry;
    std::u16string_view key;
    FunctionKind kind;
    uint8_t funExt;
};

class MenuEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(MenuEntry, GivesItsFunctionAndClearsTheRest) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(MenuEntryKey(c.entry), c.key);

    // The old button has something in every area that must be cleared: a click mode and bit 7 in
    // FunID, an extension, a size, and both the first and the last step. From an empty button, a
    // field that was never cleared would still compare equal.
    ButtonHeader old = MakeButton(FunctionKind::KeybdMacro, 4, ClickMode::Hold);
    old.FunID |= 0x80;
    old.ButtonSize = 8;
    old.Steps[0] = {0x04, 0x80, 2};
    old.Steps[15] = {0x05, 0x00, 2};

    const std::optional<ButtonHeader> assigned = ButtonForMenuEntry(old, c.entry);
    ASSERT_TRUE(assigned);
    ButtonHeader expected{};
    expected.BtnIndex = old.BtnIndex;
    expected.FunID = uint8_t(c.kind);
    expected.FunExt = c.funExt;
    // The comparison takes in every byte of the header, so the steps and the size must be zero as
    // well. Only BtnIndex survives from the old button, and FunID is the bare kind without mode
    // bits.
    EXPECT_EQ(std::memcmp(&*assigned, &expected, sizeof expected), 0);
}

// Entries 1 to 6 share one kind, with FunExt one less than the entry: entry 6 gives 5, the double
// click.
INSTANTIATE_TEST_SUITE_P(Entries, MenuEntry,
                         testing::Values(EntryCase{0, u"Str_ButtonOff", FunctionKind::ButtonOff, 0},
                                         EntryCase{1, u"Str_MouseLeftClick", FunctionKind::MouseSingle, 0},
                                         EntryCase{2, u"Str_MouseRightClick", FunctionKind::MouseSingle, 1},
                                         EntryCase{3, u"Str_MouseMiddleClick", FunctionKind::MouseSingle, 2},
                                         EntryCase{4, u"Str_MouseButton4", FunctionKind::MouseSingle, 3},
                                         EntryCase{5, u"Str_MouseButton5", FunctionKind::MouseSingle, 4},
                                         EntryCase{6, u"Str_MouseDoubleClick", FunctionKind::MouseSingle, 5},
                                         EntryCase{7, u"Str_KeybdSingle", FunctionKind::KeybdSingle, 0},
                                         EntryCase{8, u"Str_KeybdMacro", FunctionKind::KeybdMacro, 0},
                                         EntryCase{9, u"Str_KeybdString", FunctionKind::KeybdString, 0},
                                         EntryCase{11, u"Str_SelectProfile", FunctionKind::SelectProfile,
                                                   0}));

// An entry can have a text and still give an empty result, so a caller must test the optional and
// not conclude from the key that a function exists.
TEST(MenuEntry, SwitchDpiIsListedButGivesNoFunction) {
    EXPECT_EQ(MenuEntryKey(kSwitchDpiEntry), u"Str_SwitchDPI");
    EXPECT_FALSE(MenuEntryFunction(kSwitchDpiEntry));
    EXPECT_FALSE(ButtonForMenuEntry(MakeButton(FunctionKind::ButtonOff), kSwitchDpiEntry));
}

TEST(MenuEntry, NumbersOutsideTheMenuHaveNothing) {
    // The two nearest misses: one below the first entry, and the count, which is one past the
    // last.
    for (int entry : {-1, kMenuEntryCount}) {
        EXPECT_TRUE(MenuEntryKey(entry).empty());
        EXPECT_FALSE(ButtonForMenuEntry(MakeButton(FunctionKind::ButtonOff), entry));
    }
}

}  // namespace

/*
 * Writes raw function bytes into a button header and checks which text key the list shows and
 * which panel number opens. The table goes through FunID and FunExt directly, so mode bits, bit 7
 * and codes outside the named kinds can be tried too. The tests below it ask for the keys
 * themselves and look at how their text ends.
 */
#include <gtest/gtest.h>

#include "ButtonMaking.h"
#include "FunctionCatalogue.h"

using namespace orvane;
using orvane::testing_buttons::MakeButton;

namespace {

struct ShownCase {
    uint8_t funId;
    uint8_t funExt;
    std::u16string_view listKey;
    int panel;
};

class ButtonDisplay : public testing::TestWithParam<ShownCase> {};

TEST_P(ButtonDisplay, ListsKeyAndOpensPanel) {
    const ShownCase& c = GetParam();
    ButtonHeader button{};
    button.FunID = c.funId;
    button.FunExt = c.funExt;
    EXPECT_EQ(ListTextKey(button), c.listKey);
    EXPECT_EQ(PanelCode(button), c.panel);
}

// The rows show that only the low five bits of FunID choose the kind: 0x21 and 0x81 both act as 1.
// For kind 1 the panel is FunExt + 1, so 5 gives 6, but from 7 up it stays at 8, as 200 shows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonDisplay,
    testing::Values(ShownCase{0, 0, u"Str_ButtonOff", 0}, ShownCase{1, 0, u"Str_MouseLeftClick", 1},
                    ShownCase{1, 5, u"Str_MouseDoubleClick", 6}, ShownCase{1, 6, u"Str_MouseLeftScroll", 7},
                    ShownCase{1, 7, u"Str_MouseRihtScroll", 8}, ShownCase{1, 200, u"Str_MouseRihtScroll", 8},
                    ShownCase{0x21, 1, u"Str_MouseRightClick", 2},   // Continue mode
                    ShownCase{0x81, 2, u"Str_MouseMiddleClick", 3},  // bit 7 set
                    ShownCase{2, 0, u"Str_ButtonOff", 0}, ShownCase{3, 0, u"Str_KeybdSingle", 7},
                    ShownCase{4, 0, u"Str_KeybdMacro", 8}, ShownCase{5, 0, u"Str_KeybdString", 9},
                    ShownCase{6, 0, u"Str_ButtonOff", 0}, ShownCase{7, 0, u"Str_ButtonOff", 0},
                    ShownCase{8, 0, u"Str_ButtonOff", 0}, ShownCase{9, 0, u"Str_SwitchDPI", 10},
                    ShownCase{10, 2, u"Str_SelectProfile", 11}, ShownCase{11, 0, u"Str_SelectProfile", 11},
                    ShownCase{31, 0, u"Str_SelectProfile", 11}));

TEST(CatalogueKey, NamesTheTwelveKindsAndNoneBeyond) {
    EXPECT_EQ(CatalogueKey(FunctionKind::MouseMacro), u"Str_MouseMacro");
    EXPECT_EQ(CatalogueKey(FunctionKind::DynamicSensitive), u"Str_DynamicSensitive");
    // The twelve kinds are 0 to 11, so 12 is the first value past the end and must give an empty
    // key.
    EXPECT_TRUE(CatalogueKey(FunctionKind(12)).empty());
}

TEST(CatalogueKey, KeysAreZeroTerminatedForTheStringReader) {
    const std::u16string_view key = ListTextKey(MakeButton(FunctionKind::KeybdString));
    // Reading at size() is one past the view, which is valid only while a key points into
    // zero-terminated text.
    EXPECT_EQ(key.data()[key.size()], u'\0');
}

}  // namespace

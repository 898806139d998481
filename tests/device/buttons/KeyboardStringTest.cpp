/*
 * Stores texts in a button's steps and reads them back. Each character takes one four-byte step
 * with a key usage and a bit telling the key's two characters apart. A keyboard layout supplies
 * the key when writing, while reading needs no layout. Most tests use the built-in US layout; a
 * layout with a single key brings out the characters that cannot be stored.
 */
#include <gtest/gtest.h>

#include "ButtonMaking.h"
#include "ButtonSteps.h"
#include "KeyboardString.h"
#include "UsKeyboardLayout.h"

using namespace orvane;
using orvane::testing_buttons::MakeButton;

namespace {

// The 94 characters a string holds.
std::u16string AllStringCharacters() {
    std::u16string text;
    // Runs from 0x21 to 0x7E with both ends included, so 0x7E - 0x21 + 1 = 94 characters; the
    // space at 0x20 stays out.
    for (char16_t c = u'!'; c <= u'~'; ++c) text += c;
    return text;
}

// A layout typing only the given character, on the given key; nothing else.
class OneKeyLayout final : public KeyboardLayout {
public:
    OneKeyLayout(char32_t c, uint8_t virtualKey) : m_character(c), m_virtualKey(virtualKey) {}
    LayoutKey KeyFor(char32_t c) const override {
        // A default LayoutKey says that the layout cannot type the character, which the writer
        // stores as usage 0xFF.
        return c == m_character ? LayoutKey{m_virtualKey, false} : LayoutKey{};
    }

private:
    char32_t m_character;
    uint8_t m_virtualKey;
};

const UsKeyboardLayout kUs;

TEST(KeyboardString, StoresKeyAndCaseOfEachCharacter) {
    ButtonHeader button = MakeButton(FunctionKind::KeybdString);
    ASSERT_TRUE(WriteKeyboardString(button, u"Ab1!", kUs));
    // Bit 7 of Usage is not simply Shift. On a letter key it is set for the lower case, so b has
    // 0x80 and A has 0x00; on the digit key it is set for the shifted character, so ! has 0x80 and
    // 1 has 0x00.
    const UsageRecord expected[] = {{0x04, 0x00, 0}, {0x05, 0x80, 0}, {0x1E, 0x00, 0}, {0x1E, 0x80, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(button.Steps[i].UsageID, expected[i].UsageID) << i;
        EXPECT_EQ(button.Steps[i].Usage, expected[i].Usage) << i;
        EXPECT_EQ(uint16_t(button.Steps[i].MiniSec), 0) << i;
    }
    EXPECT_EQ(button.ButtonSize, 16);
    EXPECT_EQ(button.FunID, uint8_t(FunctionKind::KeybdString));
    EXPECT_EQ(button.BtnIndex, 3);
    EXPECT_EQ(ReadKeyboardString(button), u"Ab1!");
}

TEST(KeyboardString, EveryStringCharacterReadsBackAsItself) {
    const std::u16string all = AllStringCharacters();
    ASSERT_EQ(all.size(), 94u);
    // One button cannot hold all 94 characters, so they go in slices of 16: five full ones and a
    // last one of 14, whose size is 4 * 14 = 56.
    for (size_t at = 0; at < all.size(); at += kStringMaxCharacters) {
        const std::u16string part = all.substr(at, kStringMaxCharacters);
        ButtonHeader button = MakeButton(FunctionKind::KeybdString);
        ASSERT_TRUE(WriteKeyboardString(button, part, kUs));
        EXPECT_EQ(ReadKeyboardString(button), part);
        EXPECT_EQ(button.ButtonSize, 4 * part.size());
    }
}

TEST(KeyboardString, BothCharactersOfAKeyShareItsUsage) {
    ButtonHeader button = MakeButton(FunctionKind::KeybdString);
    ASSERT_TRUE(WriteKeyboardString(button, u"aA;:/?", kUs));
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(button.Steps[i].UsageID, button.Steps[i + 1].UsageID);
        EXPECT_NE(button.Steps[i].Usage, button.Steps[i + 1].Usage);
    }
}

TEST(KeyboardString, TheFieldKeepsOnlyStringCharacters) {
    EXPECT_EQ(StringCharactersOf(u"ab cd\t\u00e9!\u20ac~"), u"abcd!~");
    EXPECT_FALSE(IsStringCharacter(U' '));
    EXPECT_FALSE(IsStringCharacter(U'\u00c4'));
    EXPECT_TRUE(IsStringCharacter(U'"'));
}

TEST(KeyboardString, TextWithOtherCharactersIsRefusedAndTheButtonKept) {
    ButtonHeader button = MakeButton(FunctionKind::KeybdString);
    ASSERT_TRUE(WriteKeyboardString(button, u"keep", kUs));
    // The first character is acceptable and the second is not, so the whole text has to be checked
    // before any step is written; otherwise the old first step would be lost.
    EXPECT_FALSE(WriteKeyboardString(button, u"a b", kUs));
    EXPECT_EQ(ReadKeyboardString(button), u"keep");
}

TEST(KeyboardString, TakesSixteenCharactersAtMost) {
    ButtonHeader button = MakeButton(FunctionKind::KeybdString);
    // The space is the eighteenth character. It causes no refusal because the text is cut to
    // sixteen before its characters are checked.
    ASSERT_TRUE(WriteKeyboardString(button, u"abcdefghijklmnopq r", kUs));
    EXPECT_EQ(ReadKeyboardString(button), u"abcdefghijklmnop");
    EXPECT_EQ(button.ButtonSize, 64);
}

TEST(KeyboardString, ClearingTheTextClearsTheSteps) {
    ButtonHeader button = MakeButton(FunctionKind::KeybdString);
    ASSERT_TRUE(WriteKeyboardString(button, u"abc", kUs));
    // An empty text is a valid one and returns true. The loop below looks at all steps, since a
    // size of 0 alone would leave the old keys behind.
    ASSERT_TRUE(WriteKeyboardString(button, u"", kUs));
    EXPECT_EQ(button.ButtonSize, 0);
    for (const UsageRecord& step : button.Steps) EXPECT_EQ(step.UsageID | step.Usage | step.MiniSec, 0);
    EXPECT_EQ(ReadKeyboardString(button), u"");
}

// 0 would end the steps there and lose the characters after it.
TEST(KeyboardString, CharactersWithoutAStorableKeyGetTheNoKeyUsage) {
    ButtonHeader button = MakeButton(FunctionKind::KeybdString);
    // Here a and b have no key at all, while < has key 0xE2, which has no usage. All three
    // characters still take a step, so the size is 3 * 4 = 12.
    ASSERT_TRUE(WriteKeyboardString(button, u"ab<", OneKeyLayout(U'<', 0xE2)));
    EXPECT_EQ(button.Steps[0].UsageID, 0xFF) << "no key in this layout";
    EXPECT_EQ(button.Steps[2].UsageID, 0xFF) << "a key the mouse cannot store";
    EXPECT_EQ(button.ButtonSize, 12);
    // Each 0xFF step reads back as U+00FF, which keeps the length; that character lies above 0x7E,
    // so the filter for the field removes it.
    EXPECT_EQ(ReadKeyboardString(button), u"\u00ff\u00ff\u00ff");
    EXPECT_EQ(StringCharactersOf(ReadKeyboardString(button)), u"") << "the field drops what no key types";
}

TEST(KeyboardLayoutBuiltIn, NamesKeysAndShiftAsAUsKeyboardTypes) {
    EXPECT_EQ(kUs.KeyFor(U'a').virtualKey, 0x41);
    EXPECT_FALSE(kUs.KeyFor(U'a').shift);
    EXPECT_TRUE(kUs.KeyFor(U'Q').shift);
    EXPECT_EQ(kUs.KeyFor(U'"').virtualKey, 0xDE);
    EXPECT_TRUE(kUs.KeyFor(U'"').shift);
    // A layout can name the key for a space even though a string cannot hold one: that limit
    // belongs to the string rules, not to the layout.
    EXPECT_EQ(kUs.KeyFor(U' ').virtualKey, 0x20);
    EXPECT_EQ(kUs.KeyFor(U'\u00e9').virtualKey, LayoutKey::kNoKey);
}

}  // namespace

/*
 * Checks the conversions between UTF-8, UTF-16 and Latin-1 and the cutting copy into a fixed
 * field. The tables pair each input with the exact bytes expected. For malformed input the lenient
 * WideFromUtf8 puts in U+FFFD, while ExactWideFromUtf8 gives nullopt.
 */
#include "WideText.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(WideText, WellFormedTextsRoundTrip) {
    for (const std::u16string text : {u"", u"Orvane Talon", u"Grüße", u"日本語", u"\U0001F5B1 mouse"}) {
        const std::string utf8 = Utf8FromWide(text);
        EXPECT_EQ(WideFromUtf8(utf8), text);
        EXPECT_EQ(ExactWideFromUtf8(utf8), text);
    }
}

TEST(WideText, MalformedInputBecomesReplacementOrIsRefused) {
    // The first input is two literals because a hex escape takes all hex digits that follow: \xFFb
    // would be read as one escape.
    const struct {
        std::string utf8;
        std::u16string replaced;
    } cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},         // a byte that never starts a sequence
        {"a\xE2\x82", u"a\uFFFD"},          // a sequence cut off by the end
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.utf8), c.replaced);
        EXPECT_EQ(ExactWideFromUtf8(c.utf8), std::nullopt);
    }
    EXPECT_EQ(Utf8FromWide(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x\xEF\xBF\xBDy");
}

TEST(WideText, OtherProgramsTextsBecomeWellFormedUtf8) {
    const struct {
        std::string given;
        std::string wellFormed;  // as WellFormedUtf8 makes it
        std::string fromLatin1;  // as Utf8FromLatin1 makes it
    } cases[] = {
        {"gimp", "gimp", "gimp"},
        {"Caf\xE9", "Caf\xEF\xBF\xBD", "Caf\xC3\xA9"},  // WM_CLASS "Café" in Latin-1
        {"Caf\xC3\xA9", "Caf\xC3\xA9", "Caf\xC3\x83\xC2\xA9"},
        {"a\xE2\x82", "a\xEF\xBF\xBD", "a\xC3\xA2\xC2\x82"},
        {"\xFF", "\xEF\xBF\xBD", "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WellFormedUtf8(c.given), c.wellFormed) << c.given;
        EXPECT_EQ(Utf8FromLatin1(c.given), c.fromLatin1) << c.given;
        // Repaired text must also pass the strict conversion, which refuses malformed input.
        EXPECT_TRUE(ExactWideFromUtf8(WellFormedUtf8(c.given)).has_value()) << c.given;
    }
}

TEST(WideText, CopyToFieldCutsBeforeASplitPair) {
    char16_t field[3];
    // Three units leave room for two and the terminator. The letter and the surrogate pair need
    // three, so the pair is dropped whole.
    CopyToField(u"a\U0001F5B1", field, 3);
    EXPECT_EQ(std::u16string(field), u"a");
    CopyToField(u"abcdef", field, 3);
    EXPECT_EQ(std::u16string(field), u"ab");
}

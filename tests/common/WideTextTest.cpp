/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, and the copy into fixed-size
 * fields. The two decoders agree on well-formed text; on malformed text one substitutes U+FFFD
 * while the exact one returns no value.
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
    // A high surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(Utf8FromWide(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x\xEF\xBF\xBDy");
}

// A field of 3 holds two units and the terminator. The letter and the surrogate pair need three
// units, so the pair is dropped whole instead of leaving half of it.
TEST(WideText, CopyToFieldCutsBeforeASplitPair) {
    char16_t field[3];
    CopyToField(u"a\U0001F5B1", field, 3);
    EXPECT_EQ(std::u16string(field), u"a");
    CopyToField(u"abcdef", field, 3);
    EXPECT_EQ(std::u16string(field), u"ab");
}

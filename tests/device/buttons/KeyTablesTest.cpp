/*
 * Checks the translation between virtual key codes and HID usages, and the key names built on it.
 * Parallel ranges are walked in both directions, then every key code is sent there and back, and
 * the exceptions are listed singly. Step names go from usage to key to name and add an arrow,
 * while the lookup by name goes from text to key.
 */
#include <gtest/gtest.h>

#include <string>

#include "KeyTables.h"

using namespace orvane;

namespace {

struct KeyRange {
    uint8_t firstKey;
    uint8_t firstUsage;
    int count;
    std::u16string firstName;
};

class KeyRanges : public testing::TestWithParam<KeyRange> {};

// The ranges of letters, digits, function keys and keypad digits run in parallel in
// both code sets.
TEST_P(KeyRanges, TranslateBothWaysInStep) {
    const KeyRange& r = GetParam();
    for (int i = 0; i < r.count; ++i) {
        const auto key = uint8_t(r.firstKey + i);
        const auto usage = uint8_t(r.firstUsage + i);
        EXPECT_EQ(HidUsageOfVirtualKey(key), usage) << int(key);
        EXPECT_EQ(VirtualKeyOfHidUsage(usage), key) << int(usage);
    }
    EXPECT_EQ(BaseName(r.firstKey), r.firstName);
}

// Zero needs rows of its own because the two code sets place it differently: before 1 among the
// virtual keys (0x30, 0x31), but after 9 among the usages (0x26, 0x27). The keypad does the same,
// with 0x62 following 0x61.
INSTANTIATE_TEST_SUITE_P(Tables, KeyRanges,
                         testing::Values(KeyRange{0x41, 0x04, 26, u"A"}, KeyRange{0x31, 0x1E, 9, u"1"},
                                         KeyRange{0x30, 0x27, 1, u"0"}, KeyRange{0x70, 0x3A, 12, u"F1"},
                                         KeyRange{0x61, 0x59, 9, u"1(num)"},
                                         KeyRange{0x60, 0x62, 1, u"0(num)"}));

TEST(KeyTables, EveryStoredKeyReadsBackAsItself) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int key = 0; key < 256; ++key) {
        const uint8_t usage = HidUsageOfVirtualKey(uint8_t(key));
        // Usage 0 means that the key cannot be stored. The round trip holds only from the key
        // side: usage 0x58 gives key 0x0D, which gives usage 0x28.
        if (usage != 0) {
            EXPECT_EQ(VirtualKeyOfHidUsage(usage), key) << key;
        }
    }
}

TEST(KeyTables, SpecialCodes) {
    EXPECT_EQ(HidUsageOfVirtualKey(0xFF), 0xFF);
    EXPECT_EQ(VirtualKeyOfHidUsage(0xFF), 0xFF);
    EXPECT_EQ(VirtualKeyOfHidUsage(0x58), 0x0D) << "keypad Enter reads as Enter";
    EXPECT_EQ(HidUsageOfVirtualKey(0x0D), 0x28);
    EXPECT_EQ(HidUsageOfVirtualKey(0x0C), 0) << "Clr has a name but no usage";
    EXPECT_EQ(BaseName(0x0C), u"Clr");
    // Generic Shift, Ctrl and Alt do not say which side was pressed, so they have no usage; sided
    // keys such as 0xA3 do.
    for (uint8_t generic : {0x10, 0x11, 0x12}) EXPECT_EQ(HidUsageOfVirtualKey(generic), 0);
    EXPECT_EQ(HidUsageOfVirtualKey(0xA3), 0xE4);
    EXPECT_EQ(HidUsageOfVirtualKey(0xDC), 0x31);
    EXPECT_EQ(BaseName(0xDC), u"\\");
}

struct StepNameCase {
    UsageRecord step;
    std::u16string name;
};

class StepNames : public testing::TestWithParam<StepNameCase> {};

TEST_P(StepNames, NameTheKeyAndItsDirection) { EXPECT_EQ(StepKeyName(GetParam().step), GetParam().name); }

// Bit 7 of the second byte gives the direction: 0x80 is a press, while 0x05 lacks the bit and is a
// release. Usage 0xFF gets its name without an arrow, and a usage with no key gives an empty text,
// not an arrow alone.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepNames,
    testing::Values(StepNameCase{{0x04, 0x80, 0}, u"A\u2193"}, StepNameCase{{0x04, 0x05, 0}, u"A\u2191"},
                    StepNameCase{{0x46, 0x00, 0}, u"PrtScr\u2191"}, StepNameCase{{0xFF, 0x80, 0}, u"<tm>"},
                    StepNameCase{{0xFF, 0x00, 0}, u"<tm>"}, StepNameCase{{0x64, 0x80, 0}, u""},
                    StepNameCase{{0x58, 0x80, 0}, u"Ret\u2193"},
                    StepNameCase{{0x55, 0x00, 0}, u"*(num)\u2191"}));

TEST(KeyByName, FindsBaseNamesInAnyCase) {
    EXPECT_EQ(VirtualKeyByName("A"), 0x41);
    EXPECT_EQ(VirtualKeyByName("a"), 0x41);
    EXPECT_EQ(VirtualKeyByName("f5"), 0x74);
    EXPECT_EQ(VirtualKeyByName("LCTRL"), 0xA2);
    EXPECT_EQ(VirtualKeyByName("Spc"), 0x20);
    EXPECT_EQ(VirtualKeyByName("1(NUM)"), 0x61);
    EXPECT_EQ(VirtualKeyByName("1"), 0x31);
    EXPECT_EQ(VirtualKeyByName("\\"), 0xDC);
    EXPECT_EQ(VirtualKeyByName("<TM>"), 0xFF);
}

TEST(KeyByName, UnknownNamesFindNothing) {
    // A name must match as a whole: the fourth entry is A followed by the UTF-8 bytes of the down
    // arrow, so a step name is not a base name.
    for (const char* name : {"", "Space", "F13", "A\xE2\x86\x93", "Ctrl", "1(num", "Ä"})
        EXPECT_EQ(VirtualKeyByName(name), std::nullopt) << name;
}

}  // namespace

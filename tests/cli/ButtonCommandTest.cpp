/*
 * Runs word lists through ParseButtonCommand and compares the result with tables, with no mouse,
 * file or keyboard layout involved. Accepted words must give the right ButtonEdit: a zero-based
 * button, a menu entry, a mode and the steps, text or profile that go with the function. Refused
 * words must give no edit and an error text that quotes the fault. The parser sees the words that
 * follow "button", while the click mode comes in apart from them.
 */
#include <gtest/gtest.h>

#include <array>

#include "ButtonCommand.h"

using namespace orvane;

namespace {

// Ten buttons and five profiles: the error texts "from 1 to 10" and "from 1 to 5" below follow
// from these, and button 11 and profile 6 are the first numbers past the end.
constexpr ButtonLimits kLimits{10, 5};

// A step as (UsageID, Usage, MiniSec), printable in failures.
using Step = std::array<int, 3>;

// Widens the record fields to int, so that a failed comparison prints numbers and steps can be
// compared with ==.
std::vector<Step> StepsOf(const std::vector<UsageRecord>& records) {
    std::vector<Step> steps;
    for (const UsageRecord& r : records) steps.push_back({r.UsageID, r.Usage, r.MiniSec});
    return steps;
}

// What the parser must return for one word list. The button is zero-based, so the word "3" gives
// 2, and an unset menuEntry means that the function stays and only the mode changes.
struct GoodCase {
    std::vector<std::string> args;
    std::optional<ClickMode> mode;
    int button;
    std::optional<int> menuEntry;
    std::vector<Step> steps;
};

TEST(ButtonCommand, ReadsEachFunctionIntoTheMenuEntryAndItsSteps) {
    // Times are kept in units of 10 ms, and 2 is the default. MiniSec holds the part below ten
    // minutes and the low seven bits of Usage hold the whole ten minutes; the top bit marks a
    // press. So 1500 ms gives 150, and 3600000 ms is 6 times ten minutes, which makes a press 0x86
    // with 0 left over. 75599990 ms is 7559999 units: 125 times 60000, or 0x7D, and 59999. In a
    // macro a plain key name gives a press and a release, and a delay replaces the time of the
    // step before it.
    const GoodCase cases[] = {
        {{"1", "off"}, {}, 0, 0, {}},
        {{"3", "left"}, {}, 2, 1, {}},
        {{"10", "right"}, ClickMode::Continue, 9, 2, {}},
        {{"2", "middle"}, {}, 1, 3, {}},
        {{"2", "button4"}, {}, 1, 4, {}},
        {{"2", "button5"}, {}, 1, 5, {}},
        {{"2", "double"}, {}, 1, 6, {}},
        {{"2", "switch-dpi"}, {}, 1, 10, {}},
        {{"4"}, ClickMode::Toggle, 3, {}, {}},
        // a key as a recording stores it, the hold time as given
        {{"2", "key", "a"}, {}, 1, 7, {{0x04, 0x80, 2}, {0x04, 0x00, 2}}},
        {{"2", "key", "LCTRL", "1500"}, {}, 1, 7, {{0xE0, 0x80, 150}, {0xE0, 0x00, 2}}},
        {{"2", "key", "1(num)", "3600000ms"}, {}, 1, 7, {{0x59, 0x86, 0}, {0x59, 0x00, 2}}},
        {{"2", "macro", "+LCtrl", "c", "100ms", "-lctrl"},
         {},
         1,
         8,
         {{0xE0, 0x80, 2}, {0x06, 0x80, 2}, {0x06, 0x00, 10}, {0xE0, 0x00, 2}}},
        // a sign is one only before a key name: "-(num)" is the keypad minus, "--" the release of "-"
        {{"2", "macro", "-(num)", "+-(num)", "--", "-h"},
         {},
         1,
         8,
         {{0x56, 0x80, 2}, {0x56, 0x00, 2}, {0x56, 0x80, 2}, {0x2D, 0x00, 2}, {0x0B, 0x00, 2}}},
        // the longest delay the fields hold: 20 h 59 min 59.99 s
        {{"2", "macro", "Spc", "75599990MS"}, {}, 1, 8, {{0x2C, 0x80, 2}, {0x2C, 0x7D, 59999}}},
        {{"2", "macro", "A", "B", "C", "D", "E", "F", "G", "H"},
         {},
         1,
         8,
         {{4, 0x80, 2},
          {4, 0, 2},
          {5, 0x80, 2},
          {5, 0, 2},
          {6, 0x80, 2},
          {6, 0, 2},
          {7, 0x80, 2},
          {7, 0, 2},
          {8, 0x80, 2},
          {8, 0, 2},
          {9, 0x80, 2},
          {9, 0, 2},
          {10, 0x80, 2},
          {10, 0, 2},
          {11, 0x80, 2},
          {11, 0, 2}}},
        {{"2", "macro"}, {}, 1, 8, {}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        const auto edit = ParseButtonCommand(c.args, c.mode, kLimits, error);
        // ASSERT rather than EXPECT, because the lines below dereference the edit; the first
        // refused case ends the test.
        ASSERT_TRUE(edit) << error;
        EXPECT_EQ(edit->button, c.button);
        EXPECT_EQ(edit->menuEntry, c.menuEntry);
        EXPECT_EQ(edit->mode, c.mode);
        EXPECT_EQ(StepsOf(edit->steps), c.steps);
        // None of these cases is a string, so the text must be unset, which is not the same as
        // empty.
        EXPECT_FALSE(edit->text);
    }
}

TEST(ButtonCommand, StringAndProfileCarryTheirValues) {
    std::string error;
    auto edit = ParseButtonCommand({"5", "string", "Ab1!~\""}, {}, kLimits, error);
    ASSERT_TRUE(edit) << error;
    EXPECT_EQ(edit->menuEntry, 9);
    EXPECT_EQ(edit->text, u"Ab1!~\"");
    // An empty TEXT is a valid string: the text is set and has no characters, which tells it from
    // an edit that carries no text.
    edit = ParseButtonCommand({"5", "string", ""}, {}, kLimits, error);
    ASSERT_TRUE(edit) << error;
    EXPECT_EQ(edit->text, u"");
    edit = ParseButtonCommand({"5", "profile", "5"}, {}, kLimits, error);
    ASSERT_TRUE(edit) << error;
    EXPECT_EQ(edit->menuEntry, 11);
    // Profiles are typed from 1 and kept from 0, so the last one, 5, becomes 4.
    EXPECT_EQ(edit->profile, 4);
}

struct BadCase {
    std::vector<std::string> args;
    std::string named;  // the error names this
};

// The error must quote the offending word or character itself, so that the user can find it in a
// long macro.
TEST(ButtonCommand, RefusesMalformedWordsAndValuesOutOfRangeNamingThem) {
    const std::vector<std::string> seventeenSteps = {"1", "macro", "A", "B", "C", "D",
                                                     "E", "F",     "G", "H", "+I"};
    // Several cases sit just past a limit. 15 and 25 ms are no whole number of 10 ms units,
    // 75600000 ms is one unit above the longest delay, and 99999999999 does not fit 32 bits. A
    // delay that comes first in a macro has no step to belong to. The characters outside ASCII
    // take two and four bytes in UTF-8 and must be quoted whole, not by their first byte.
    const BadCase cases[] = {
        {{}, "from 1 to 10"},
        {{"0", "left"}, "'0'"},
        {{"11", "left"}, "'11'"},
        {{"x", "left"}, "'x'"},
        {{"1"}, "needs a FUNCTION"},
        {{"1", "fly"}, "'fly'"},
        {{"1", "left", "extra"}, "'extra'"},
        {{"1", "key"}, "key takes"},
        {{"1", "key", "A", "20", "B"}, "key takes"},
        {{"1", "key", "Foo"}, "'Foo'"},
        {{"1", "key", "Clr"}, "'Clr'"},  // named, but the mouse has no usage for it
        {{"1", "key", "A", "15"}, "'15'"},
        {{"1", "key", "A", "25"}, "'25'"},
        {{"1", "key", "A", "2s"}, "'2s'"},
        {{"1", "macro", "20ms", "A"}, "'20ms'"},
        {{"1", "macro", "A", "10ms"}, "'10ms'"},
        {{"1", "macro", "A", "75600000ms"}, "'75600000ms'"},
        {{"1", "macro", "A", "99999999999ms"}, "'99999999999ms'"},
        {{"1", "macro", "A", "100ms", "200ms"}, "'200ms'"},
        {{"1", "macro", "A", "1.5ms"}, "'1.5ms'"},
        {{"1", "macro", "A", "100"}, "'100'"},  // a delay of a macro has its unit
        {{"1", "macro", "+Foo"}, "'+Foo'"},
        {{"1", "macro", "+"}, "'+'"},
        {seventeenSteps, "17 steps"},
        {{"1", "string"}, "one TEXT"},
        {{"1", "string", "a", "b"}, "one TEXT"},
        {{"1", "string", "A b"}, "' '"},
        {{"1", "string", "Caf\xC3\xA9"}, "'\xC3\xA9'"},
        {{"1", "string", "\xF0\x9F\x90\x81"}, "'\xF0\x9F\x90\x81'"},
        {{"1", "string", "abcdefghijklmnopq"}, "17 characters"},
        {{"1", "profile"}, "from 1 to 5"},
        {{"1", "profile", "0"}, "'0'"},
        {{"1", "profile", "6"}, "'6'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        EXPECT_FALSE(ParseButtonCommand(c.args, {}, kLimits, error));
        // The error starts empty in each round and no expected text is empty, so a refusal without
        // a message fails here too.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace

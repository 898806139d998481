/*
 * Checks that ParseDpiCommand turns DPI words into rates counted in hundreds and refuses what the
 * range does not allow, and that RateRangeOf derives that range from a device description.
 */
#include <gtest/gtest.h>

#include "DpiCommand.h"

using namespace orvane;

namespace {

constexpr RateRange kRange{4, 32};  // 400 to 3200 DPI

TEST(DpiCommand, TakesTheValuesTheBasicSettingsStepThrough) {
    struct Case {
        std::vector<std::string> args;
        int x, y;
    };
    // A single value serves for both axes, so 800 gives 8 and 8; the second case takes both ends
    // of the range.
    for (const Case& c :
         {Case{{"800"}, 8, 8}, Case{{"400", "3200"}, 4, 32}, Case{{"1200", "1600"}, 12, 16}}) {
        std::string error;
        const auto rates = ParseDpiCommand(c.args, kRange, error);
        ASSERT_TRUE(rates) << error;
        EXPECT_EQ(rates->x, c.x);
        EXPECT_EQ(rates->y, c.y);
    }
}

TEST(DpiCommand, RefusesValuesOffTheStepsOrOutsideTheRange) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // 300 and 3300 lie one step outside the range and 850 lies between two steps. In 8k the digits
    // are followed by a letter, so the word as a whole is no number.
    const Case cases[] = {
        {{}, "X and an optional Y"},
        {{"800", "800", "800"}, "X and an optional Y"},
        {{"300"}, "from 400 to 3200 in steps of 100, not '300'"},
        {{"3300"}, "'3300'"},
        {{"850"}, "'850'"},
        {{"800", "0"}, "'0'"},
        {{"-800"}, "'-800'"},
        {{"8k"}, "'8k'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDpiCommand(c.args, kRange, error)) << testing::PrintToString(c.args);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(DpiCommand, TheRangeIsTheDescriptionsCutToAByte) {
    DeviceDescription description{};
    description.MinDPI = 450;
    description.MaxDPI = 30000;
    // 450 / 100 rounds down to 4. 30000 / 100 is 300, which a byte cannot hold, and becomes the
    // largest byte, 255, rather than wrapping round to 44.
    const RateRange range = RateRangeOf(description);
    EXPECT_EQ(range.min, 4);
    EXPECT_EQ(range.max, 255);
}

}  // namespace

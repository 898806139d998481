/*
 * Checks how a delay in milliseconds is packed into a UsageRecord and read back as hours, minutes,
 * seconds and milliseconds. A table row runs through SetDelayMs and then SplitDelay on the same
 * record, so the second half of the test reads what the first half stored. A separate test covers
 * a delay above the longest one.
 */
#include <gtest/gtest.h>

#include "OrvaneRecords.h"

using namespace orvane;

namespace {

struct DelayCase {
    uint32_t ms;
    uint8_t tenMinuteUnits;
    uint16_t miniSec;
    DelayParts shown;
};

class DelayEncoding : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayEncoding, StoresAndShowsDelay) {
    const DelayCase& c = GetParam();
    UsageRecord step{0x04, 0x80, 0};
    SetDelayMs(step, c.ms);
    EXPECT_EQ(step.Usage & 0x7F, c.tenMinuteUnits);
    EXPECT_EQ(step.Usage & 0x80, 0x80) << "make/break flag must survive";
    EXPECT_EQ(step.MiniSec, c.miniSec);
    const DelayParts p = SplitDelay(step);
    EXPECT_EQ(p.hours, c.shown.hours);
    EXPECT_EQ(p.minutes, c.shown.minutes);
    EXPECT_EQ(p.seconds, c.shown.seconds);
    EXPECT_EQ(p.milliseconds, c.shown.milliseconds);
}

// 3723450 ms is 6 units of 600000 with 123450 ms left, stored in 10 ms steps as 12345. 25 ms keeps
// only 2 whole steps, so it reads back as 20.
INSTANTIATE_TEST_SUITE_P(
    Table, DelayEncoding,
    testing::Values(DelayCase{0, 0, 0, {0, 0, 0, 0}}, DelayCase{20, 0, 2, {0, 0, 0, 20}},
                    DelayCase{25, 0, 2, {0, 0, 0, 20}}, DelayCase{600000, 1, 0, {0, 10, 0, 0}},
                    DelayCase{3723450, 6, 12345, {1, 2, 3, 450}},
                    DelayCase{kLongestDelayMs, 127, 59999, {21, 19, 59, 990}}));

TEST(DelayEncodingLimits, BreakFlagStaysClearAndLongDelaysClamp) {
    UsageRecord step{0x04, 0x00, 0};
    SetDelayMs(step, kLongestDelayMs + 12345);
    EXPECT_EQ(step.Usage, 127);
    EXPECT_EQ(step.MiniSec, 59999);
    EXPECT_EQ(DelayMs(step), kLongestDelayMs);
}

}  // namespace

/*
 * Checks how a step stores its delay and shows it again. MiniSec counts units of 10 ms, and the
 * low seven bits of Usage count blocks of ten minutes, or 60000 units. Bit 0x80 of Usage is the
 * make bit, which must survive a change of delay.
 */
#include <gtest/gtest.h>

#include "DelayFields.h"

using namespace orvane;

namespace {

TEST(DelayFields, MaximaOfTheFourFields) {
    EXPECT_EQ(DelayFieldMaximum(DelayField::Hours), 20u);
    EXPECT_EQ(DelayFieldMaximum(DelayField::Minutes), 59u);
    EXPECT_EQ(DelayFieldMaximum(DelayField::Seconds), 59u);
    EXPECT_EQ(DelayFieldMaximum(DelayField::Hundredths), 99u);
}

TEST(DelayFields, StoresTheFieldsKeepingTheMakeBitAndShowsThemAgain) {
    UsageRecord step{0x04, 0x80, 0};
    EXPECT_FALSE(SetDelayFromFields(step, {1, 25, 7, 50}));
    // 1 h 25 min 7.50 s is 510750 units: 8 blocks make 480000 and leave 30750 for MiniSec.
    EXPECT_EQ(step.Usage, 0x80 | 8);
    EXPECT_EQ(uint16_t(step.MiniSec), 30750);
    const DelayFields shown = DelayFieldsOf(step);
    EXPECT_EQ(shown.hours, 1u);
    EXPECT_EQ(shown.minutes, 25u);
    EXPECT_EQ(shown.seconds, 7u);
    EXPECT_EQ(shown.hundredths, 50u);

    EXPECT_FALSE(SetDelayFromFields(step, {20, 59, 59, 99}));
    EXPECT_EQ(step.Usage, 0x80 | 125);
    EXPECT_EQ(uint16_t(step.MiniSec), 59999);
}

TEST(DelayFields, NoDelayIsShorterThanTwentyMilliseconds) {
    for (uint32_t hundredths : {0u, 1u}) {
        UsageRecord step{0x04, 0x00, 500};
        // The result is true when the delay had to be raised to the minimum of 2 units; exactly 2
        // units, tested below, gives false.
        EXPECT_TRUE(SetDelayFromFields(step, {0, 0, 0, hundredths}));
        EXPECT_EQ(step.Usage, 0);
        EXPECT_EQ(uint16_t(step.MiniSec), 2);
    }
    UsageRecord step{};
    EXPECT_FALSE(SetDelayFromFields(step, {0, 0, 0, 2}));
}

// A delay of 21 hours read from a file shows 21 in the hours field; changing the
// minutes must not carry the ten-minute count into the make bit.
TEST(DelayFields, ALongerDelayThanTheStepHoldsIsStoredAsTheLongest) {
    UsageRecord step{0x04, 0x00, 0};
    // 21 h 59 min would need 131 blocks, which does not fit into seven bits, so the count stops at
    // 127.
    SetDelayFromFields(step, {21, 59, 0, 0});
    EXPECT_EQ(step.Usage, 127);
    EXPECT_EQ(DelayMs(step), kLongestDelayMs);
}

TEST(DelayFields, MeasuredDelaysAreRaisedToTwentyAndCutToTenMilliseconds) {
    UsageRecord step{0x04, 0x80, 0};
    SetMeasuredDelay(step, 5);
    EXPECT_EQ(DelayMs(step), 20u);
    SetMeasuredDelay(step, 155);
    EXPECT_EQ(DelayMs(step), 150u);
    // 65535 ms is cut to 6553 units, less than one block, so Usage keeps just its make bit.
    SetMeasuredDelay(step, 65535);
    EXPECT_EQ(DelayMs(step), 65530u);
    EXPECT_EQ(step.Usage, 0x80);
}

TEST(DelayText, ShowsHoursMinutesSecondsAndHundredthsWithUnits) {
    UsageRecord step{0x04, 0x80, 15};
    EXPECT_EQ(DelayText(step), u"00hr00min00.15sec");
    SetDelayFromFields(step, {1, 25, 7, 50});
    EXPECT_EQ(DelayText(step, {u"h", u"m", u"s"}), u"01h25m07.50s");
}

}  // namespace

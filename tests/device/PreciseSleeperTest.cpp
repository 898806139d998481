#include <gtest/gtest.h>

#include <chrono>

#include "PreciseSleeper.h"

namespace {

// A pause cut short would let a report reach the mouse too soon.
TEST(PreciseSleeper, NeverReturnsBeforeThePauseHasPassed) {
    orvane::PreciseSleeper sleeper;
    for (int ms : {0, 1, 5, 50}) {
        const auto start = std::chrono::steady_clock::now();
        sleeper.Pause(ms);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << ms;
    }
}

}  // namespace

// Stepping a resolution rate (units of 100 DPI) inside the model's range.
#pragma once

#include <algorithm>
#include <cstdint>

#include "OrvaneRecords.h"

namespace orvane {

inline constexpr int kDpiPerRate = 100;

// Rates in units of 100 DPI.
struct RateRange {
    int min;
    int max;
};

// The rates a profile may take: MinDPI / 100 to MaxDPI / 100, cut to what the byte of
// a rate holds (a range beyond 25 500 DPI ends there).
inline RateRange RateRangeOf(const DeviceDescription& description) {
    return {std::clamp(description.MinDPI / kDpiPerRate, 0, 255), std::clamp(description.MaxDPI / kDpiPerRate, 0, 255)};
}

// Up from Max (or above) wraps to Min, down from Min (or below) wraps to Max;
// otherwise one unit up or down. A rate below the range therefore climbs into it.
inline uint8_t StepRate(uint8_t rate, int min, int max, bool up) {
    if (up) return rate >= max ? uint8_t(min) : uint8_t(rate + 1);
    return rate <= min ? uint8_t(max) : uint8_t(rate - 1);
}

}  // namespace orvane

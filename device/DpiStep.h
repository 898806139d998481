// Stepping a resolution rate (units of 100 DPI) inside the model's range.
#pragma once

#include <cstdint>

namespace orvane {

// Up from Max (or above) wraps to Min, down from Min (or below) wraps to Max;
// otherwise one unit up or down. A rate below the range therefore climbs into it.
inline uint8_t StepRate(uint8_t rate, int min, int max, bool up) {
    if (up) return rate >= max ? uint8_t(min) : uint8_t(rate + 1);
    return rate <= min ? uint8_t(max) : uint8_t(rate - 1);
}

}  // namespace orvane

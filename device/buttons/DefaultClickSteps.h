// The steps a mouse function starts with: press and release of the click usage, 20 ms
// after each; twice for the double click.
#pragma once

#include <cstdint>

#include "OrvaneRecords.h"

namespace orvane {

inline constexpr uint8_t kClickUsage = 0x4D;

// Writes the default click steps into a mouse function whose first step is empty and
// returns true; any other button is left as it is. BtnIndex, FunID and FunExt stay.
// ButtonSize becomes 8, also for the double click's four steps.
bool GiveDefaultClickSteps(ButtonHeader& button);

}  // namespace orvane

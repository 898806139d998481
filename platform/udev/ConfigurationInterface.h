// Which hidraw node of a mouse is its configuration interface: the one whose
// report descriptor declares the configuration feature report inside the
// mouse's vendor collection. Its other interfaces (the boot mouse, a keyboard)
// belong to the kernel's input layer, and their raw reports (typed keys among
// them) are none of the seat user's business.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

// True when the descriptor declares feature report 5 within a top-level
// application collection of usage page 0x0008, usage 0x00EE. A truncated or
// malformed descriptor is read as far as its items are whole.
bool DeclaresConfigurationInterface(const uint8_t* descriptor, size_t size);

}  // namespace orvane

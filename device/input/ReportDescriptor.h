// Reading HID report descriptors.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

// True when the descriptor opens a top-level application collection with this
// usage page and usage (the usage may also carry its page in its upper 16 bits).
// A truncated or malformed descriptor is read as far as it goes.
bool HasApplicationCollection(const uint8_t* descriptor, size_t size, uint16_t usagePage, uint16_t usage);

}  // namespace orvane

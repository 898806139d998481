#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane::tamsel {

// True when a HID report descriptor declares a feature report with this
// identifier. Damaged descriptors are read as far as they make sense.
bool DeclaresFeatureReport(const uint8_t* descriptor, size_t size, uint8_t reportId);

}  // namespace orvane::tamsel

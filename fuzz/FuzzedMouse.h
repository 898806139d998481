// A mouse whose every TAMSEL_GetReport answer comes from the fuzzed bytes, 8 per
// answer: an odd first byte makes the call fail, the other seven are the answer.
// It is always attached and takes every report it is sent; once the bytes run
// out, every question fails.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HidEntryPoints.h"

namespace orvane::fuzz {

class FuzzedMouse {
public:
    // The entry points answer from `data` from now on.
    static void Feed(const uint8_t* data, size_t size);
    static HidEntryPoints EntryPoints();
};

}  // namespace orvane::fuzz

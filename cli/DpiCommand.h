// `orvanectl dpi X [Y]`: the resolution of the basic settings, in the values their
// panel steps through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DpiStep.h"

namespace orvane {

struct DpiRates {
    uint8_t x;
    uint8_t y;
};

// X and Y in DPI, multiples of 100 inside `range`; Y is X when not given. Nothing, with
// `error` naming the value at fault, otherwise.
std::optional<DpiRates> ParseDpiCommand(const std::vector<std::string>& arguments, RateRange range,
                                        std::string& error);

}  // namespace orvane

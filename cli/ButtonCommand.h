// `orvanectl button B FUNCTION [ARGUMENT...] [--mode MODE]` and `button B --mode MODE`:
// the command line read into what is to happen to one button. Nothing here looks at
// the image; the assignment rules are applied with it (ButtonEditing.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ButtonFunction.h"
#include "OrvaneRecords.h"

namespace orvane {

struct ButtonEdit {
    int button = 0;                      // from 0
    std::optional<int> menuEntry;        // the function menu entry to assign; none: the click mode alone
    std::vector<UsageRecord> steps;      // of a single key or a keyboard macro
    std::optional<std::u16string> text;  // of a keyboard string
    uint8_t profile = 0;                 // target of a profile switch, from 0
    std::optional<ClickMode> mode;
};

struct ButtonLimits {
    int buttonNum;
    int profileNum;
};

// FUNCTION is one of off, left, right, middle, button4, button5, double, key NAME
// [HOLD_MS], macro STEP..., string TEXT, profile P (from 1), switch-dpi. Nothing, with
// `error` naming what is wrong, for a malformed command or a value out of range.
std::optional<ButtonEdit> ParseButtonCommand(const std::vector<std::string>& arguments,
                                             std::optional<ClickMode> mode, ButtonLimits limits,
                                             std::string& error);

}  // namespace orvane

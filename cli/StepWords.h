// The words of orvanectl's button command that become steps: key names, delays and
// macro steps. The parsers return nothing with `error` naming the word at fault.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "OrvaneRecords.h"

namespace orvane {

// The virtual-key code of a base name of the key tables ("A", "F5", "LCtrl", "Spc",
// "1(num)"), letter case ignored, for a key the mouse can store.
std::optional<uint8_t> StorableKeyByName(std::string_view name, std::string& error);

// A delay in milliseconds, "150" or "150ms" ("150ms" only when `unitRequired`), as
// the macro editor's delay fields can set it: at least 20 ms, a multiple of 10 ms, at
// most 20 h 59 min 59.99 s.
std::optional<uint32_t> ParseDelay(std::string_view word, bool unitRequired, std::string& error);

// A single key as a recording stores it: make, the hold time, break, 20 ms.
std::vector<UsageRecord> SingleKeySteps(uint8_t virtualKey, uint32_t holdMs);

// Macro steps: "+NAME" a make step, "-NAME" a break step, "NAME" a make and a break
// step, "Nms" the delay after the step before it (20 ms where none is given). At
// most 16 steps.
std::optional<std::vector<UsageRecord>> ParseMacroSteps(std::span<const std::string> words,
                                                        std::string& error);

}  // namespace orvane

// The keys the manager knows: the translation between virtual-key codes (how keys are
// recorded and typed) and USB HID keyboard usages (how the mouse stores them), and the
// names under which key steps are listed.
//
// Code 0xFF is the step "<tm>": it translates to itself both ways and its names carry
// no arrow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "OrvaneRecords.h"

namespace orvane {

inline constexpr uint8_t kTimerStepKey = 0xFF;

// The HID usage of a virtual-key code; 0 when the mouse cannot store the key.
uint8_t HidUsageOfVirtualKey(uint8_t virtualKey);

// The virtual-key code of a HID usage; 0 for no key. The keypad Enter (0x58) reads as
// the Enter key, which records as 0x28.
uint8_t VirtualKeyOfHidUsage(uint8_t usage);

// The short name of a key ("A", "F5", "LCtrl", "1(num)"); empty for unknown codes.
std::u16string_view BaseName(uint8_t virtualKey);

// The base name followed by a downward arrow for a press, an upward arrow for a
// release; empty where the base name is empty, and "<tm>" alone for 0xFF.
std::u16string MakeName(uint8_t virtualKey);
std::u16string BreakName(uint8_t virtualKey);

// The name of a key step: the make or break name, by its make bit, of its usage's key.
std::u16string StepKeyName(const UsageRecord& step);

// The virtual-key code whose base name is `name`, letter case ignored ("lctrl",
// "spc", "f5"); nothing for a name no key has.
std::optional<uint8_t> VirtualKeyByName(std::string_view name);

}  // namespace orvane

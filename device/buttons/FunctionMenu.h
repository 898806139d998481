// The function menu: twelve entries in list order, and the function each gives a button.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ButtonFunction.h"

namespace orvane {

inline constexpr int kMenuEntryCount = 12;
inline constexpr int kLeftClickEntry = 1;
inline constexpr int kSwitchDpiEntry = 10;  // listed, but no button can get it

// The Str_ key of an entry (a view of a zero-terminated literal); empty outside 0-11.
std::u16string_view MenuEntryKey(int entry);

struct MenuFunction {
    FunctionKind kind;
    uint8_t funExt;
};

// The function an entry gives; nothing for Switch DPI and for numbers outside 0-11.
std::optional<MenuFunction> MenuEntryFunction(int entry);

// The button after an entry's function is assigned: BtnIndex kept, FunID and FunExt
// from the entry with normal click mode and bit 7 clear, ButtonSize and every step
// zero. Nothing where MenuEntryFunction gives nothing. The assignment rules are the
// caller's (AssignmentRules.h).
std::optional<ButtonHeader> ButtonForMenuEntry(const ButtonHeader& button, int entry);

}  // namespace orvane

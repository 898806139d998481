// The function of a button as its record holds it: FunID carries the function kind in
// bits 0-4 and the click mode in bits 5-6; FunExt names the mouse sub-function of a
// mouse function and the target profile of a profile switch.
#pragma once

#include <cstdint>

#include "OrvaneRecords.h"

namespace orvane {

// Kinds 12-31 have no name; like 2, 6, 7, 8 and 11 they only arrive from the mouse or a
// file, and no editor writes them.
enum class FunctionKind : uint8_t {
    ButtonOff = 0,
    MouseSingle = 1,
    MouseMacro = 2,
    KeybdSingle = 3,
    KeybdMacro = 4,
    KeybdString = 5,
    GamePadSingle = 6,
    GamePadMacro = 7,
    KeybdDirection = 8,
    SwitchDPI = 9,
    SelectProfile = 10,
    DynamicSensitive = 11,
};

enum class ClickMode : uint8_t { Normal = 0x00, Continue = 0x20, Toggle = 0x40, Hold = 0x60 };

// FunExt of a mouse function.
enum class MouseSubFunction : uint8_t {
    LeftClick = 0,
    RightClick = 1,
    MiddleClick = 2,
    Button4 = 3,
    Button5 = 4,
    DoubleClick = 5,
    LeftScroll = 6,
    RightScroll = 7,
};

inline constexpr uint8_t kFunctionKindBits = 0x1F;
inline constexpr uint8_t kClickModeBits = 0x60;

inline FunctionKind KindOf(const ButtonHeader& button) {
    return FunctionKind(button.FunID & kFunctionKindBits);
}

inline ClickMode ClickModeOf(const ButtonHeader& button) { return ClickMode(button.FunID & kClickModeBits); }

// Kind and bit 7 stay as they are.
inline void SetClickMode(ButtonHeader& button, ClickMode mode) {
    button.FunID = uint8_t((button.FunID & ~kClickModeBits) | uint8_t(mode));
}

// The left click in normal mode: every profile keeps at least one button with it, so
// that the mouse can always click.
inline bool IsPlainLeftClick(const ButtonHeader& button) {
    return KindOf(button) == FunctionKind::MouseSingle && ClickModeOf(button) == ClickMode::Normal &&
           button.FunExt == uint8_t(MouseSubFunction::LeftClick);
}

}  // namespace orvane

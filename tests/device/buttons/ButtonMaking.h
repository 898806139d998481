// Button records for the tests.
#pragma once

#include "ButtonFunction.h"

namespace orvane::testing_buttons {

// Kind and click mode share FunID, combined with a bitwise or. BtnIndex is a nonzero marker, so
// tests can see that it survives a change.
inline ButtonHeader MakeButton(FunctionKind kind, uint8_t funExt = 0, ClickMode mode = ClickMode::Normal) {
    ButtonHeader button{};
    button.BtnIndex = 3;
    button.FunID = uint8_t(uint8_t(kind) | uint8_t(mode));
    button.FunExt = funExt;
    return button;
}

inline ButtonHeader LeftClick(ClickMode mode = ClickMode::Normal) {
    return MakeButton(FunctionKind::MouseSingle, 0, mode);
}

}  // namespace orvane::testing_buttons

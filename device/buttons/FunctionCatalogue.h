// Names of button functions and which panel edits them.
//
// Names are Str_ keys for the string reader. Every key is a view of a string literal,
// so its data() is zero-terminated and can be handed to GetResourceString as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "ButtonFunction.h"

namespace orvane {

// The catalogue key of a function kind; empty for kinds 12-31, which have none.
std::u16string_view CatalogueKey(FunctionKind kind);

// The key of a mouse sub-function (FunExt); every value from 7 up is the right scroll.
std::u16string_view MouseSubFunctionKey(uint8_t funExt);

// The key the button list shows for a button. Of the kinds no editor writes, 2, 6, 7
// and 8 are listed as button off and 11 up as a profile choice.
std::u16string_view ListTextKey(const ButtonHeader& button);

// Panel codes are function menu entry numbers: the entry whose detail panel edits a
// button. 0 (button off) and 10 (Switch DPI) open no panel.
inline constexpr int kNoPanel = 0;

// The panel code of a button: 1-8 the macro editor (a mouse function gives its FunExt
// + 1, at most 8; a single key 7, a keyboard macro 8), 9 the keyboard string panel,
// 10 Switch DPI, 11 the profile choice, 0 none.
int PanelCode(const ButtonHeader& button);

}  // namespace orvane

// A keyboard string: the mouse types a short text, one step per character.
//
// A string step holds the HID usage of the key typing the character in the user's
// layout, and in Usage bit 7 the case: set for a lowercase letter and for a character
// a symbol key types with Shift, clear for an uppercase letter and for the unshifted
// characters (the digits among them). Delays are zero.
#pragma once

#include <string>
#include <string_view>

#include "KeyboardLayout.h"
#include "OrvaneRecords.h"

namespace orvane {

inline constexpr size_t kStringMaxCharacters = kStepsPerButton;

// Whether a string can hold `c`: the letters and the 42 characters of the symbol keys,
// 94 in all; not the space.
bool IsStringCharacter(char32_t c);

// `text` without the characters a string cannot hold, as the string field keeps it.
std::u16string StringCharactersOf(std::u16string_view text);

// Writes the first 16 characters of `text` as the button's steps, zero records after
// them, ButtonSize 4 per character; BtnIndex, FunID and FunExt stay. A character no key
// of `layout` types, or whose key the mouse cannot store, gets the usage 0xFF. Returns
// false and leaves the button unchanged when one of those characters is not a string
// character.
bool WriteKeyboardString(ButtonHeader& button, std::u16string_view text, const KeyboardLayout& layout);

// The text a button's steps type, ending at the first empty step. Keys are read as a
// US keyboard names them; a step whose key types no string character reads as the
// character of its virtual-key code (U+00FF for a character without a key), which
// StringCharactersOf then drops.
std::u16string ReadKeyboardString(const ButtonHeader& button);

}  // namespace orvane

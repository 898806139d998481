/*
 * Converts between text and button steps. Writing asks the layout for the key of each character
 * and keeps the case in the make bit. Reading has no layout and goes by the US symbol keys, so
 * text written with another layout can read back as different characters.
 */
#include "KeyboardString.h"

#include <algorithm>

#include "ButtonSteps.h"
#include "KeyTables.h"
#include "SymbolKeys.h"

namespace orvane {

namespace {

bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool IsLowercase(char32_t c) { return c >= U'a' && c <= U'z'; }

bool IsShifted(char32_t c) {
    const SymbolKey* key = SymbolKeyOfCharacter(c);
    return key && c == key->shifted;
}

// A key without a HID usage would store 0, which ends the step list and so the text;
// it is stored as a character without a key instead.
uint8_t UsageOfCharacter(char32_t c, const KeyboardLayout& layout) {
    // kNoKey is also the code that the key tables translate to itself, so a character without a
    // key yields 0xFF here without a branch of its own.
    const uint8_t usage = HidUsageOfVirtualKey(layout.KeyFor(c).virtualKey);
    return usage != 0 ? usage : HidUsageOfVirtualKey(LayoutKey::kNoKey);
}

// Virtual key 0x41 reads as 'a' (0x41 + 0x20) with the make bit set and falls through to 'A' with
// it clear. An empty step has usage 0, hence virtual key 0 and character 0, which
// ReadKeyboardString takes as the end.
char16_t CharacterOfStep(const UsageRecord& step) {
    const uint8_t virtualKey = VirtualKeyOfHidUsage(step.UsageID);
    const SymbolKey* key = SymbolKeyOfVirtualKey(virtualKey);
    if (step.Usage & kMakeBit) {
        if (virtualKey >= 'A' && virtualKey <= 'Z') return char16_t(virtualKey + 0x20);
        if (key) return key->shifted;
    } else if (key) {
        return key->unshifted;
    }
    return char16_t(virtualKey);
}

}  // namespace

bool IsStringCharacter(char32_t c) { return IsLetter(c) || SymbolKeyOfCharacter(c) != nullptr; }

std::u16string StringCharactersOf(std::u16string_view text) {
    std::u16string kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [](char16_t c) { return IsStringCharacter(c); });
    return kept;
}

bool WriteKeyboardString(ButtonHeader& button, std::u16string_view text, const KeyboardLayout& layout) {
    text = text.substr(0, kStringMaxCharacters);
    // Checked before anything is written, so a refusal leaves the button as it was, and after the
    // cut, so a character past the sixteenth cannot cause one.
    if (!std::ranges::all_of(text, [](char16_t c) { return IsStringCharacter(c); })) return false;
    UsageRecord steps[kStepsPerButton]{};
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        steps[i].UsageID = UsageOfCharacter(c, layout);
        steps[i].Usage = IsLowercase(c) || IsShifted(c) ? kMakeBit : 0;
    }
    WriteSteps(button, std::span(steps, text.size()));
    return true;
}

std::u16string ReadKeyboardString(const ButtonHeader& button) {
    std::u16string text;
    for (const UsageRecord& step : button.Steps) {
        const char16_t c = CharacterOfStep(step);
        // A text that fills every step has no empty step behind it; the loop then ends with the
        // array.
        if (c == 0) break;
        text += c;
    }
    return text;
}

}  // namespace orvane

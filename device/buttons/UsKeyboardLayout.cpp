/*
 * Finds the US key of a character by arithmetic for letters and through the symbol key table for
 * the rest.
 */
#include "UsKeyboardLayout.h"

#include "SymbolKeys.h"

namespace orvane {

namespace {

constexpr uint8_t kSpaceKey = 0x20;
constexpr uint8_t kLetterKeyA = 0x41;

}  // namespace

LayoutKey UsKeyboardLayout::KeyFor(char32_t c) const {
    if (c >= U'a' && c <= U'z') return {uint8_t(kLetterKeyA + (c - U'a')), false};
    // 'C' gives 0x41 + 2 = 0x43 with Shift; 'c' gives the same key without.
    if (c >= U'A' && c <= U'Z') return {uint8_t(kLetterKeyA + (c - U'A')), true};
    if (c == U' ') return {kSpaceKey, false};
    if (const SymbolKey* key = SymbolKeyOfCharacter(c)) return {key->virtualKey, c == key->shifted};
    return {};
}

}  // namespace orvane

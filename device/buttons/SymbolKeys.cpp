/*
 * Searches the symbol key table from the front, by key or by character, and returns pointers into
 * that constant table, so callers own nothing.
 */
#include "SymbolKeys.h"

#include <algorithm>

namespace orvane {

namespace {

// The end position points at no key and becomes null.
const SymbolKey* Found(const SymbolKey* key) { return key == kSymbolKeys.end() ? nullptr : key; }

}  // namespace

const SymbolKey* SymbolKeyOfVirtualKey(uint8_t virtualKey) {
    return Found(std::ranges::find(kSymbolKeys, virtualKey, &SymbolKey::virtualKey));
}

const SymbolKey* SymbolKeyOfCharacter(char32_t c) {
    return Found(std::ranges::find_if(
        kSymbolKeys, [c](const SymbolKey& key) { return c == key.unshifted || c == key.shifted; }));
}

}  // namespace orvane

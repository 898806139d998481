// The 21 keys that type the characters of a keyboard string besides the letters: each
// types one character unshifted and one with Shift, on a US keyboard.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

struct SymbolKey {
    uint8_t virtualKey;
    char16_t unshifted;
    char16_t shifted;
};

// clang-format off
inline constexpr std::array<SymbolKey, 21> kSymbolKeys{{
    {0xC0, u'`', u'~'}, {0x31, u'1', u'!'}, {0x32, u'2', u'@'}, {0x33, u'3', u'#'}, {0x34, u'4', u'$'},
    {0x35, u'5', u'%'}, {0x36, u'6', u'^'}, {0x37, u'7', u'&'}, {0x38, u'8', u'*'}, {0x39, u'9', u'('},
    {0x30, u'0', u')'}, {0xBD, u'-', u'_'}, {0xBB, u'=', u'+'}, {0xDB, u'[', u'{'}, {0xDD, u']', u'}'},
    {0xDC, u'\\', u'|'}, {0xBA, u';', u':'}, {0xDE, u'\'', u'"'}, {0xBC, u',', u'<'}, {0xBE, u'.', u'>'},
    {0xBF, u'/', u'?'},
}};
// clang-format on

// The symbol key with this virtual-key code; null when it is none of the 21.
const SymbolKey* SymbolKeyOfVirtualKey(uint8_t virtualKey);

// The symbol key typing `c`, unshifted or shifted; null when none does.
const SymbolKey* SymbolKeyOfCharacter(char32_t c);

}  // namespace orvane

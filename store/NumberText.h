// Number texts of the XML files: every number is hexadecimal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caspel {

// Reads a number text as the C library's unsigned base-16 conversion does (leading
// white space, a sign, an optional 0x/0X, then hex digits up to the first other
// character; no digit reads as 0). Only the first 7 characters take part, the
// format's working buffer being 8 characters with its terminator. The caller
// truncates the result to the width of its field.
uint32_t ReadHexNumber(std::string_view text);

// "0x%x": lowercase, no leading zeros.
std::string FormatHex(uint32_t value);

// "0x%.2x": at least two digits.
std::string FormatHexTwoDigits(uint32_t value);

}  // namespace caspel

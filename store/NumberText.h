// Number texts of the XML files: every number is hexadecimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace caspel {

// Reads a number text as the C library's unsigned base-16 conversion does (leading
// white space, a sign, an optional 0x/0X, then hex digits up to the first other
// character; no digit reads as 0). Only the first 7 characters take part, the
// format's working buffer being 8 characters with its terminator. The caller
// truncates the result to the width of its field.
uint32_t ReadHexNumber(std::string_view text);
// The same for a zero-terminated text, which is never measured past those 7 characters.
uint32_t ReadHexNumber(const char* text);

// Stores a number truncated to a field of 1, 2 or 4 bytes, little-endian. Goes
// through memcpy since the fields of the caller's block need not be aligned.
void StoreNumber(uint8_t* at, size_t width, uint32_t value);
// The number in a field of 1, 2 or 4 bytes, little-endian.
uint32_t LoadNumber(const uint8_t* at, size_t width);

// The text of one formatted number, held by value so that the thousands of
// attributes of a profile file are written without an allocation each.
class HexText {
public:
    HexText(uint32_t value, int minimumDigits);
    std::string_view View() const { return {m_chars, m_size}; }
    // The digits without the "0x".
    std::string_view Digits() const { return View().substr(2); }

private:
    char m_chars[10];  // "0x" and up to eight digits
    uint8_t m_size = 0;
};

// "0x%x": lowercase, no leading zeros.
inline HexText FormatHex(uint32_t value) { return HexText(value, 1); }

// "0x%.2x": at least two digits.
inline HexText FormatHexTwoDigits(uint32_t value) { return HexText(value, 2); }

}  // namespace caspel

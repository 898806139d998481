/*
 * Converts between hexadecimal text and numbers in fields of one, two or four bytes. The reader
 * for terminated text handles the plain "0x" form itself and passes the rest to the string_view
 * reader, so a change to the digit rules or the length limit must be made in both.
 */
#include "NumberText.h"

#include <cstring>

namespace caspel {
namespace {

constexpr size_t kNumberTextChars = 7;

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

uint32_t ReadHexNumber(std::string_view text) {
    text = text.substr(0, kNumberTextChars);
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // "0x" counts as a prefix only when a digit follows; "0xg" reads as the 0 alone.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        HexDigitValue(text[at + 2]) >= 0) {
        at += 2;
    }
    // At most seven hex digits get here, 28 bits, so the value cannot overflow.
    uint32_t value = 0;
    for (; at < text.size() && HexDigitValue(text[at]) >= 0; ++at)
        value = value * 16 + uint32_t(HexDigitValue(text[at]));
    // Negation wraps: "-1" gives 0xFFFFFFFF, which a two-byte field then stores as 0xFFFF.
    return negative ? 0u - value : value;
}

// The tests run left to right and stop at the terminator, so a text shorter than three characters
// is not read past its end.
uint32_t ReadHexNumber(const char* text) {
    // the files' own form, "0x" and one to five digits, read straight away
    if (text[0] == '0' && text[1] == 'x' && HexDigitValue(text[2]) >= 0) {
        uint32_t value = 0;
        size_t at = 2;
        // The index ends at 6, which leaves five digits after the prefix: "0x123456" reads as
        // 0x12345.
        for (int digit; at < kNumberTextChars && (digit = HexDigitValue(text[at])) >= 0; ++at)
            value = value * 16 + uint32_t(digit);
        return value;
    }
    size_t length = 0;
    while (length < kNumberTextChars && text[length] != '\0') ++length;
    return ReadHexNumber(std::string_view(text, length));
}

void StoreNumber(uint8_t* at, size_t width, uint32_t value) {
    if (width == 1) {
        *at = uint8_t(value);
    } else if (width == 2) {
        const uint16_t narrow = uint16_t(value);
        std::memcpy(at, &narrow, sizeof narrow);
    } else {
        std::memcpy(at, &value, sizeof value);
    }
}

uint32_t LoadNumber(const uint8_t* at, size_t width) {
    if (width == 1) return *at;
    if (width == 2) {
        uint16_t narrow;
        std::memcpy(&narrow, at, sizeof narrow);
        return narrow;
    }
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Digits are collected lowest first and then copied in reverse. Zero still yields one digit,
// because the loop body runs before its test; 5 with two minimum digits becomes "0x05".
// minimumDigits must not exceed 8, the size of the buffer.
HexText::HexText(uint32_t value, int minimumDigits) {
    char digits[8];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count < minimumDigits) digits[count++] = '0';
    m_chars[m_size++] = '0';
    m_chars[m_size++] = 'x';
    while (count > 0) m_chars[m_size++] = digits[--count];
}

}  // namespace caspel

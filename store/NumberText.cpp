#include "NumberText.h"

#include <cstdio>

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

std::string Format(const char* pattern, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, pattern, unsigned(value));
    return text;
}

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
    uint32_t value = 0;
    for (; at < text.size() && HexDigitValue(text[at]) >= 0; ++at)
        value = value * 16 + uint32_t(HexDigitValue(text[at]));
    return negative ? 0u - value : value;
}

std::string FormatHex(uint32_t value) { return Format("0x%x", value); }

std::string FormatHexTwoDigits(uint32_t value) { return Format("0x%.2x", value); }

}  // namespace caspel

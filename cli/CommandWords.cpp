#include "CommandWords.h"

#include <cstdio>

namespace orvane {

std::optional<uint32_t> ParseDecimal(std::string_view word) {
    // Nine digits reach 999999999 at most, so the uint32_t below cannot overflow.
    if (word.empty() || word.size() > 9) return std::nullopt;
    uint32_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    return value;
}

std::optional<int> ParseProfileNumber(std::string_view word) {
    // Leading zeros count towards the length: "007" gives 7, "0007" nothing.
    const auto value = word.size() <= 3 ? ParseDecimal(word) : std::nullopt;
    if (!value || *value < 1) return std::nullopt;
    return int(*value);
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

std::string HexWord(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

std::string HexBytes(const uint8_t* bytes, size_t count) {
    std::string text;
    text.reserve(2 * count);
    for (size_t i = 0; i < count; ++i) text += HexWord(bytes[i], 2);
    return text;
}

}  // namespace orvane

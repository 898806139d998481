#include "CommandWords.h"

namespace orvane {

std::optional<uint32_t> ParseDecimal(std::string_view word) {
    if (word.empty() || word.size() > 9) return std::nullopt;
    uint32_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    return value;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

}  // namespace orvane

/*
 * Splits the trimmed line at its first blank and reads each part as hex, without reporting errors.
 */
#include "CommandLineIds.h"

#include <cstdint>

namespace orvane {

namespace {

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

uint16_t LeadingHex(std::string_view token) {
    uint32_t value = 0;
    for (char c : token) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Higher digits shift out harmlessly in unsigned arithmetic: "12345" builds 0x12345, and
        // the final cast keeps 0x2345.
        value = (value << 4) | uint32_t(digit);
    }
    return uint16_t(value);
}

}  // namespace

DeviceAddress DeviceFromCommandLine(std::string_view commandLine, DeviceAddress defaults) {
    const std::string_view line = Trimmed(commandLine);
    const auto blank = line.find_first_of(" \t");
    // Outer blanks are already gone, so a blank found here has a second token after it; "12 "
    // counts as one token.
    if (blank == std::string_view::npos) return defaults;
    return {LeadingHex(line.substr(0, blank)), LeadingHex(Trimmed(line.substr(blank)))};
}

}  // namespace orvane

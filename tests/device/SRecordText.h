// Firmware file lines for tests, with their byte counts and line checksums.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvane::test {

inline std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// One S-record line of type `type` ('1' data, '9' end, ...).
inline std::string Record(char type, unsigned address, const std::vector<uint8_t>& data) {
    const unsigned count = unsigned(data.size()) + 3;
    unsigned sum = count + (address >> 8) + (address & 0xFF);
    std::string line = std::string("S") + type + Hex(count, 2) + Hex(address, 4);
    for (uint8_t b : data) {
        line += Hex(b, 2);
        sum += b;
    }
    return line + Hex(~sum & 0xFF, 2) + "\n";
}

// A header record whose payload is `payloadHex` as written.
inline std::string Header(unsigned address, const std::string& payloadHex) {
    return "S0" + Hex(unsigned(payloadHex.size() / 2 + 3), 2) + Hex(address, 4) + payloadHex + "00\n";
}

}  // namespace orvane::test

// The line format of a recording of feature reports (vmouse/PROTOCOL.md,
// "Recordings"), written by the programs' --record and replayed by vmouse.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

inline constexpr const char* kRecordingHeader = "orvane-recording 1";
inline constexpr size_t kRecordedReportBytes = 8;

// Writes the 8 bytes as 16 lower-case hex digits and a terminating zero.
inline void HexReport(const uint8_t* report8, char* text17) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < kRecordedReportBytes; ++i) {
        text17[2 * i] = kDigits[report8[i] >> 4];
        text17[2 * i + 1] = kDigits[report8[i] & 0xF];
    }
    text17[2 * kRecordedReportBytes] = 0;
}

}  // namespace orvane

// Wire facts of the mouse's feature-report protocol, shared by the manager's
// transfer code and the virtual mouse.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

using Report = std::array<uint8_t, 8>;

inline constexpr uint8_t kReportId = 5;
inline constexpr uint8_t kInputReportId = 7;  // input report announcing a profile chosen on the mouse
inline constexpr uint8_t kInputProfileChange = 2;

inline constexpr int kSegmentBytes = 64;
inline constexpr int kSegmentsPerPage = 8;
inline constexpr int kPageBytes = kSegmentBytes * kSegmentsPerPage;
inline constexpr int kDataReportsPerSegment = 10;  // 9 reports of 7 bytes, then one carrying byte 63
inline constexpr int kButtonsPerPage = 7;
inline constexpr int kHeaderPageSegments = 2;
inline constexpr int kProfileHeadersOffset = 64;  // profile headers on page 0; also where its checksum starts
inline constexpr int kChecksumOffset = 62;        // u16 little-endian on every configuration page
inline constexpr uint8_t kLastReportFill = 5;

// Pauses the mouse needs after a report before it takes the next one.
inline constexpr int kFirstSegmentHeaderPauseMs = 50;
inline constexpr int kReportPauseMs = 5;

// Byte 1 of a report.
inline constexpr uint8_t kSegmentCommand = 7;
inline constexpr uint8_t kControlCommand = 9;

// Byte 2 of a segment command.
inline constexpr uint8_t kSegmentDirectionRead = 0;
inline constexpr uint8_t kSegmentDirectionWrite = 1;

// Byte 2 of a control command.
inline constexpr uint8_t kAccess = 0xF9;
inline constexpr uint8_t kGetVersions = 0xFA;
inline constexpr uint8_t kGetIdentity = 0xFB;
inline constexpr uint8_t kGetPageChecksum = 0xFC;
inline constexpr uint8_t kSetActiveProfile = 0xFE;
inline constexpr uint8_t kGetActiveProfile = 0xFF;

inline Report ControlReport(uint8_t command, uint8_t argument = 0) {
    return {kReportId, kControlCommand, command, argument, 0, 0, 0, 0};
}

inline Report SegmentReport(uint8_t direction, int page, int segment) {
    return {kReportId, kSegmentCommand, direction, 0, uint8_t(page), uint8_t(segment), 0, 0};
}

// What a read request carries: the command bytes of the set call it follows.
inline Report AnswerRequest(const Report& command) {
    return {kReportId, command[1], command[2], 0, 0, 0, 0, 0};
}

}  // namespace orvane

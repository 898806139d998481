// Wire facts of the mouse's firmware loader, shared by the download worker and the
// virtual mouse. Every command travels as report 5 with byte 1 = 0x0C, byte 2 = 1.
#pragma once

#include <cstdint>

#include "MouseProtocol.h"

namespace orvane {

inline constexpr uint8_t kFirmwareCommand = 0x0C;

// Byte 3 of a loader command.
inline constexpr uint8_t kEnterLoader = 0x01;
inline constexpr uint8_t kEraseFirmware = 0x02;
inline constexpr uint8_t kEraseStatus = 0x03;
inline constexpr uint8_t kWriteBlock = 0x04;  // byte 4 0x40 starts a block; byte 7 1 ends the write
inline constexpr uint8_t kWriteStatus = 0x05;
inline constexpr uint8_t kExitLoader = 0x06;

inline constexpr uint8_t kBlockStartMark = 0x40;
inline constexpr uint8_t kEndWriteMark = 0x01;
inline constexpr int kFirmwareBlockReportBytes = 7;

// Status answers, bytes 2-3 of the answer to EraseStatus and WriteStatus.
inline constexpr uint8_t kStatusBusy[2] = {'D', 'D'};
inline constexpr uint8_t kStatusDone[2] = {'O', 'K'};

inline Report LoaderReport(uint8_t command) {
    return {kReportId, kFirmwareCommand, 1, command, 0, 0, 0, 0};
}

inline Report WriteBlockReport(uint16_t offset) {
    return {kReportId, kFirmwareCommand, 1, kWriteBlock, kBlockStartMark, uint8_t(offset >> 8), uint8_t(offset), 0};
}

inline Report EndWriteReport() {
    return {kReportId, kFirmwareCommand, 1, kWriteBlock, 0, 0, 0, kEndWriteMark};
}

// The request that reads a status answer: report 5 and seven zero bytes.
inline Report StatusRequest() {
    return {kReportId, 0, 0, 0, 0, 0, 0, 0};
}

}  // namespace orvane

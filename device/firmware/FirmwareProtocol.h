// Wire facts of the mouse's firmware loader, shared by the download worker and the
// virtual mouse. Every command travels as report 5 with byte 1 = 0x0C, byte 2 = 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MouseProtocol.h"

namespace orvane {

// The firmware memory, written in blocks of 64 bytes.
inline constexpr size_t kFirmwareBytes = 65536;
inline constexpr size_t kFirmwareBlockBytes = 64;
inline constexpr size_t kFirmwareBlocks = kFirmwareBytes / kFirmwareBlockBytes;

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
inline constexpr int kFirmwareBlockDataReports = 10;  // 9 of 7 bytes, then one carrying byte 63

// Status answers, bytes 2-3 of the answer to EraseStatus and WriteStatus.
inline constexpr uint8_t kStatusBusy[2] = {'D', 'D'};
inline constexpr uint8_t kStatusDone[2] = {'O', 'K'};

inline Report LoaderReport(uint8_t command) { return {kReportId, kFirmwareCommand, 1, command, 0, 0, 0, 0}; }

inline Report WriteBlockReport(uint16_t offset) {
    return {
        kReportId, kFirmwareCommand, 1, kWriteBlock, kBlockStartMark, uint8_t(offset >> 8), uint8_t(offset),
        0};
}

inline Report EndWriteReport() {
    return {kReportId, kFirmwareCommand, 1, kWriteBlock, 0, 0, 0, kEndWriteMark};
}

// Pauses the loader needs after a report, in milliseconds.
inline constexpr int kLoaderReportPauseMs = 5;
inline constexpr int kBetweenBlocksPauseMs = 100;
inline constexpr int kEraseStatusPauseMs = 1000;  // after the erase
inline constexpr int kBusyStatusPauseMs = 1000;   // after a busy answer
inline constexpr int kWriteStatusPauseMs = 4000;  // after the end of the write

// The request that reads a status answer: report 5 and seven zero bytes.
inline Report StatusRequest() { return {kReportId, 0, 0, 0, 0, 0, 0, 0}; }

}  // namespace orvane

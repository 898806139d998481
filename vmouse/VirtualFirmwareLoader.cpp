/*
 * Simulates firmware writing as a state machine fed one report at a time. TakeSet stores a report
 * as data of the open block or runs it as a command, and returns the pause due before the next
 * one; a status command arms Answer for the get that follows. Restart switches the mode and sets
 * when OnBus turns true again. Callers pass in the time, so nothing here waits or reads a clock.
 */
#include "VirtualFirmwareLoader.h"

#include <algorithm>
#include <cstring>

namespace orvane {

bool VirtualFirmwareLoader::OnBus(Clock::time_point now) const {
    // With the default absence of 1500 ms, a restart at 10000 ms leaves the mouse away at 11499
    // and back at 11500.
    return !m_gone && (!m_backAt || now >= *m_backAt);
}

bool VirtualFirmwareLoader::Takes(const Report& report) const {
    return m_loaderMode || (report[1] == kFirmwareCommand && report[2] == 1 && report[3] == kEnterLoader);
}

int VirtualFirmwareLoader::TakeSet(const Report& report, Clock::time_point now) {
    if (m_blockOffset >= 0) {
        // while a block is being written every report is its data, whatever it holds
        const size_t at = size_t(m_blockOffset) + size_t(m_blockReports) * kFirmwareBlockReportBytes;
        if (m_blockReports < kFirmwareBlockDataReports - 1) {
            StoreFirmware(at, &report[1], kFirmwareBlockReportBytes);
            ++m_blockReports;
            return kLoaderReportPauseMs;
        }
        // The last report of a block brings only the block's final byte; its other bytes are
        // ignored.
        StoreFirmware(size_t(m_blockOffset) + kFirmwareBlockBytes - 1, &report[1], 1);
        m_blockOffset = -1;
        ++m_blocksWritten;
        return kBetweenBlocksPauseMs;
    }
    // A status question lapses when another report follows it, so the get has to come directly
    // after the status command.
    m_statusAsked = 0;
    if (report[1] != kFirmwareCommand || report[2] != 1) return 0;
    switch (report[3]) {
        case kEnterLoader:
            if (!m_loaderMode) Restart(true, now);
            return 0;
        case kEraseFirmware:
            m_memory.fill(0xFF);
            // An end mark that follows an erase with no block in between then completes no write.
            m_blocksWritten = 0;
            m_busyLeft = m_behaviour.busyAnswers;
            return kEraseStatusPauseMs;
        case kEraseStatus:
        case kWriteStatus:
            m_statusAsked = report[3];
            return 0;
        case kWriteBlock:
            if (report[4] == kBlockStartMark) {
                // High byte first: 0x12 and 0x40 give offset 0x1240.
                m_blockOffset = report[5] << 8 | report[6];
                m_blockReports = 0;
                return kLoaderReportPauseMs;
            }
            if (report[7] == kEndWriteMark) {
                if (m_blocksWritten > 0) ++m_completedWrites;
                m_busyLeft = m_behaviour.busyAnswers;
                return kWriteStatusPauseMs;
            }
            return 0;
        case kExitLoader:
            Restart(false, now);
            return 0;
        default:
            return 0;
    }
}

bool VirtualFirmwareLoader::Answer(Report& report, int& pauseAfterMs) {
    if (m_statusAsked == 0) return false;
    m_statusAsked = 0;
    report = {kReportId, kFirmwareCommand, kStatusDone[0], kStatusDone[1], 0, 0, 0, 0};
    pauseAfterMs = 0;
    // A bad status wins over busy and uses up no busy answers. With busyAnswers at 2, an erase is
    // followed by two busy answers and then the done status.
    if (m_behaviour.badStatus) {
        report[2] = 'N';
        report[3] = 'O';
    } else if (m_behaviour.busyForever || m_busyLeft > 0) {
        report[2] = kStatusBusy[0];
        report[3] = kStatusBusy[1];
        --m_busyLeft;
        pauseAfterMs = kBusyStatusPauseMs;
    }
    return true;
}

void VirtualFirmwareLoader::ClearFaults() {
    m_behaviour.busyForever = false;
    m_behaviour.badStatus = false;
    m_behaviour.stayAway = false;
    // A mouse that stayed away returns in the mode its restart chose, at once unless m_backAt
    // still lies ahead.
    m_gone = false;
}

void VirtualFirmwareLoader::StoreFirmware(size_t offset, const uint8_t* bytes, size_t count) {
    // a block announced near the top of memory keeps only what fits
    if (offset >= kFirmwareBytes) return;
    std::memcpy(&m_memory[offset], bytes, std::min(count, kFirmwareBytes - offset));
}

void VirtualFirmwareLoader::Restart(bool intoLoader, Clock::time_point now) {
    m_loaderMode = intoLoader;
    m_blockOffset = -1;
    m_statusAsked = 0;
    if (m_behaviour.stayAway) {
        m_gone = true;
    } else {
        m_backAt = now + std::chrono::milliseconds(m_behaviour.restartAbsenceMs);
    }
}

}  // namespace orvane

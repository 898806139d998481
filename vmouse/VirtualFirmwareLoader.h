#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "FirmwareProtocol.h"

namespace orvane {

// The mouse's firmware loader: it restarts the mouse into loader mode and back,
// erases and writes the firmware memory block by block and answers the status
// questions. It is off the bus for a while after every restart. Faults for
// tests: a status that stays busy, a bad status, a mouse that stays away after
// its next restart.
class VirtualFirmwareLoader {
public:
    using Clock = std::chrono::steady_clock;
    using Memory = std::array<uint8_t, kFirmwareBytes>;

    struct Behaviour {
        int restartAbsenceMs = 1500;  // off the bus after a restart
        int busyAnswers = 2;          // "DD" answers to each status before "OK"
        bool busyForever = false;
        bool badStatus = false;  // status answers "NO"
        bool stayAway = false;   // never back after the next restart
    };

    VirtualFirmwareLoader() { m_memory.fill(0xFF); }

    bool LoaderMode() const { return m_loaderMode; }
    // False while the mouse restarts, and for good after a restart with stayAway.
    bool OnBus(Clock::time_point now) const;

    // True when `report` is the loader's to take: every report in loader mode,
    // EnterLoader in normal mode.
    bool Takes(const Report& report) const;
    // Takes the report. Returns the pause the mouse needs before the next one.
    int TakeSet(const Report& report, Clock::time_point now);
    // Answers the status question just asked; false when none was asked.
    bool Answer(Report& report, int& pauseAfterMs);

    // Counts completed writes (EndWrite after at least one block), so the owner
    // knows when to save the memory.
    int CompletedWrites() const { return m_completedWrites; }

    Behaviour& Settings() { return m_behaviour; }
    void ClearFaults();
    const Memory& Firmware() const { return m_memory; }
    void StoreFirmware(size_t offset, const uint8_t* bytes, size_t count);

private:
    void Restart(bool intoLoader, Clock::time_point now);

    Memory m_memory;
    Behaviour m_behaviour;
    bool m_loaderMode = false;
    std::optional<Clock::time_point> m_backAt;  // none = on the bus
    bool m_gone = false;

    int m_blockOffset = -1;  // the block being written, -1 = none
    int m_blockReports = 0;
    int m_blocksWritten = 0;
    int m_completedWrites = 0;
    uint8_t m_statusAsked = 0;  // the status command just sent, 0 = none
    int m_busyLeft = 0;
};

}  // namespace orvane

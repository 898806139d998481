/*
 * Simulates the mouse's side of the feature-report protocol. Set and Get first check that the
 * mouse is reachable under the given address, then Arrive logs the report, judges its timing and
 * applies injected failures. Accepted sets go through TakeSet, which moves m_phase between idle,
 * segment transfer and answering, or hands the report to the firmware loader; Answer builds the
 * reply to a get from that phase. The order of reports therefore matters: a get means nothing
 * without the set before it. m_pauseAfterLastMs carries the pause one report demands over to the
 * check of the next.
 */
#include "VirtualMouse.h"

#include <algorithm>
#include <cstring>

#include "PageLayout.h"

namespace orvane {

namespace {

// A report has eight bytes and the first is the identifier. Data report n therefore starts at
// segment byte 7n: report 2, counted from 0, covers bytes 14 to 20.
constexpr int kBytesPerDataReport = 7;

}  // namespace

VirtualMouse::VirtualMouse() : VirtualMouse(Identity{}, Clock::now()) {}

VirtualMouse::VirtualMouse(Identity identity, Clock::time_point start)
    : m_identity(identity), m_start(start) {}

bool VirtualMouse::Exists(DeviceAddress address, Clock::time_point now) const {
    return m_attached && m_loader.OnBus(now) && address == BusIds();
}

// Ends the transfer or answer in progress. The pause goes back to 0 as well, so code that needs
// one must set it after this call.
void VirtualMouse::Reset() {
    m_phase = Phase::Idle;
    m_dataReports = 0;
    m_pauseAfterLastMs = 0;
}

bool VirtualMouse::Arrive(ReportLogEntry::Kind kind, const Report& report, Clock::time_point now) {
    ReportLogEntry entry;
    entry.kind = kind;
    entry.report = report;
    entry.arrivalUs = std::chrono::duration_cast<std::chrono::microseconds>(now - m_start).count();
    entry.requiredPauseMs = m_pauseAfterLastMs;
    if (m_lastArrival) {
        entry.gapUs = std::chrono::duration_cast<std::chrono::microseconds>(now - *m_lastArrival).count();
        // The pause was set by the previous report, so it is judged before this report replaces
        // it. After a pause of 10 ms, a gap of 9999 us is early and one of 10000 us is not.
        entry.early = entry.gapUs < int64_t(m_pauseAfterLastMs) * 1000;
    }
    m_lastArrival = now;
    entry.refused = entry.early && m_strict;
    // A countdown of 3 lets two reports through and fails the third. It then rests at 0, so later
    // reports pass until it is set again.
    entry.failed = m_failCountdown > 0 && --m_failCountdown == 0;

    ++m_counters.reports;
    ++(kind == ReportLogEntry::Kind::Set ? m_counters.sets : m_counters.gets);
    m_counters.early += entry.early;
    m_counters.refused += entry.refused;
    m_counters.failed += entry.failed;
    m_log.push_back(entry);

    // a report the mouse did not take ends any transfer in progress
    if (entry.refused || entry.failed) {
        Reset();
        return false;
    }
    return true;
}

bool VirtualMouse::Set(DeviceAddress address, const Report& report, Clock::time_point now) {
    // Checked before Arrive, so a report to an absent mouse or a stale address is neither logged
    // nor counted and leaves the phase alone.
    if (!Exists(address, now)) return false;
    if (!Arrive(ReportLogEntry::Kind::Set, report, now)) return false;
    if (report[0] != kReportId) {
        Reset();
        return false;
    }
    TakeSet(report, now);
    return true;
}

void VirtualMouse::TakeSet(const Report& report, Clock::time_point now) {
    if (m_phase == Phase::WritingSegment) {
        // while a segment is being written every report is data, whatever it holds
        if (m_dataReports < kDataReportsPerSegment - 1) {
            std::memcpy(&m_segmentBytes[size_t(m_dataReports * kBytesPerDataReport)], &report[1],
                        kBytesPerDataReport);
            ++m_dataReports;
            m_pauseAfterLastMs = kReportPauseMs;
            return;
        }
        m_segmentBytes[kSegmentBytes - 1] = report[1];
        // The segment is gathered in m_segmentBytes and copied only when complete, so a transfer
        // broken off midway leaves the stored page as it was.
        std::memcpy(&m_pages[m_page][size_t(m_segment * kSegmentBytes)], m_segmentBytes.data(),
                    kSegmentBytes);
        Reset();
        return;
    }
    Reset();
    // Asked only outside a segment write, so segment data that happens to look like the
    // enter-loader command cannot restart the mouse.
    if (m_loader.Takes(report)) {
        const int writes = m_loader.CompletedWrites();
        m_pauseAfterLastMs = m_loader.TakeSet(report, now);
        if (m_loader.CompletedWrites() != writes) Persist();
        return;
    }
    if (report[1] == kSegmentCommand) {
        m_page = report[4];
        // Clamped so that the segment's offset stays inside the page for the copies made later.
        m_segment = std::min<int>(report[5], kSegmentsPerPage - 1);
        if (report[2] == kSegmentDirectionWrite) {
            m_phase = Phase::WritingSegment;
            m_pauseAfterLastMs = m_segment == 0 ? kFirstSegmentHeaderPauseMs : kReportPauseMs;
        } else {
            m_phase = Phase::ReadingSegment;
            m_pauseAfterLastMs = kReportPauseMs;
        }
        return;
    }
    if (report[1] == kControlCommand) TakeControl(report);
}

void VirtualMouse::TakeControl(const Report& report) {
    switch (report[2]) {
        case kAccess:
            m_accessOpen = report[3] != 0;
            // A finished segment changes m_pages without saving. Closing access is the step that
            // hands the written pages to Persist.
            if (!m_accessOpen) Persist();
            return;
        case kSetActiveProfile:
            m_activeProfile = report[3];
            Persist();
            return;
        case kGetVersions:
        case kGetIdentity:
        case kGetPageChecksum:
        case kGetActiveProfile:
            m_phase = Phase::Answering;
            // The whole command is kept because the checksum answer also needs the page number in
            // byte 3. The phase survives the answer, so a repeated get is answered again until
            // another set arrives.
            m_command = report;
            return;
        default:
            return;
    }
}

bool VirtualMouse::Get(DeviceAddress address, Report& report, Clock::time_point now) {
    if (!Exists(address, now)) return false;
    if (!Arrive(ReportLogEntry::Kind::Get, report, now)) return false;
    // A get in the middle of a segment write has no answer, so it fails here and the bytes
    // gathered so far are dropped.
    if (!Answer(report)) {
        Reset();
        return false;
    }
    return true;
}

bool VirtualMouse::Answer(Report& report) {
    // Entering the loader leaves m_phase idle, so the loader has to be asked before the phase is
    // looked at.
    if (m_loader.LoaderMode()) return m_loader.Answer(report, m_pauseAfterLastMs);
    if (m_phase == Phase::ReadingSegment) {
        const Page& page = m_pages[m_page];
        const uint8_t* segment = &page[size_t(m_segment * kSegmentBytes)];
        report.fill(0);
        report[0] = kReportId;
        if (m_dataReports < kDataReportsPerSegment - 1) {
            std::memcpy(&report[1], segment + m_dataReports * kBytesPerDataReport, kBytesPerDataReport);
            ++m_dataReports;
            m_pauseAfterLastMs = kReportPauseMs;
        } else {
            // The last report holds one data byte and is padded with the fill value. The reset
            // after it makes a further get fail until a new read is requested.
            report[1] = segment[kSegmentBytes - 1];
            std::fill(report.begin() + 2, report.end(), kLastReportFill);
            Reset();
        }
        return true;
    }
    if (m_phase != Phase::Answering) return false;
    report = {kReportId, kControlCommand, m_command[2], 0, 0, 0, 0, 0};
    m_pauseAfterLastMs = 0;
    switch (m_command[2]) {
        case kGetVersions:
            report[3] = m_identity.hardwareVersion;
            report[4] = m_identity.firmwareVersion;
            break;
        case kGetIdentity: {
            const DeviceAddress ids = m_fakeIdentity.value_or(m_identity.ids);
            report[3] = uint8_t(ids.vendor >> 8);
            report[4] = uint8_t(ids.vendor);
            report[5] = uint8_t(ids.product >> 8);
            report[6] = uint8_t(ids.product);
            break;
        }
        case kGetPageChecksum: {
            const uint16_t sum = Checksum(m_command[3]);
            // The checksum goes low byte first, unlike the identifiers above: 0x1234 is sent as
            // 0x34, 0x12.
            report[3] = uint8_t(sum);
            report[4] = uint8_t(sum >> 8);
            break;
        }
        case kGetActiveProfile:
            report[3] = uint8_t(m_activeProfile);
            break;
    }
    return true;
}

// Switches the profile from the mouse's own side. Unlike the kSetActiveProfile command, it also
// announces the change through the input sink, if one is set.
void VirtualMouse::ChooseProfile(int profileIndex) {
    m_activeProfile = profileIndex;
    Persist();
    if (m_inputSink)
        m_inputSink(BusIds(), {kInputReportId, kInputProfileChange, uint8_t(profileIndex), 0, 0, 0, 0, 0});
}

void VirtualMouse::ClearFaults() {
    m_failCountdown = 0;
    m_fakeIdentity.reset();
    m_attached = true;
    m_strict = false;
    m_loader.ClearFaults();
}

void VirtualMouse::ClearLog() {
    // The last arrival and its pause are kept, so the next report is still timed against the one
    // before the clearing.
    m_log.clear();
    m_counters = {};
}

// Uses find because indexing would insert the page, which a const method cannot do. A page without
// an entry reads as a value-initialised one.
VirtualMouse::Page VirtualMouse::PageAt(int page) const {
    const auto it = m_pages.find(page);
    return it == m_pages.end() ? Page{} : it->second;
}

uint16_t VirtualMouse::Checksum(int page) const { return StoredPageChecksum(PageAt(page).data(), page); }

void VirtualMouse::SetVersions(uint8_t hardware, uint8_t firmware) {
    m_identity.hardwareVersion = hardware;
    m_identity.firmwareVersion = firmware;
}

void VirtualMouse::Persist() const {
    if (m_persist) m_persist();
}

}  // namespace orvane

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "DeviceAddress.h"
#include "MouseProtocol.h"
#include "ReportLogEntry.h"
#include "VirtualFirmwareLoader.h"

namespace orvane {

// The mouse's side of the report protocol, without any I/O: memory pages of any
// number, the access bracket, identity, versions, page checksums and the active
// profile. It watches the protocol as a strict device would (every report is
// logged with its arrival time and checked against the pause the previous one
// requires) and takes injected faults. Callers pass the arrival time in, so
// tests can drive it without waiting.
class VirtualMouse {
public:
    using Clock = std::chrono::steady_clock;
    using Page = std::array<uint8_t, kPageBytes>;
    // Called with the attached identifiers and the report for every input report.
    using InputSink = std::function<void(DeviceAddress, const Report&)>;
    // Called whenever the mouse's lasting state changed and should be saved.
    using PersistHook = std::function<void()>;

    struct Identity {
        DeviceAddress ids{0x1209, 0x0001};
        DeviceAddress loaderIds{0x1209, 0x0002};
        uint8_t hardwareVersion = 1;
        uint8_t firmwareVersion = 1;
    };

    VirtualMouse();
    VirtualMouse(Identity identity, Clock::time_point start);

    // ---- the report channel ----
    bool Exists(DeviceAddress address, Clock::time_point now = Clock::now()) const;
    bool Set(DeviceAddress address, const Report& report, Clock::time_point now = Clock::now());
    // `report` holds the request on entry and the answer on success.
    bool Get(DeviceAddress address, Report& report, Clock::time_point now = Clock::now());

    // ---- input reports ----
    void SetInputSink(InputSink sink) { m_inputSink = std::move(sink); }
    // A profile chosen on the mouse: becomes active and is announced.
    void ChooseProfile(int profileIndex);

    // ---- faults and checks ----
    void FailReport(int nth) { m_failCountdown = nth; }
    void FakeIdentity(std::optional<DeviceAddress> ids) { m_fakeIdentity = ids; }
    void SetAttached(bool attached) { m_attached = attached; }
    void SetStrict(bool strict) { m_strict = strict; }
    // The pause the next report must wait for, in place of the one the last
    // report asked for (a replay knows better what the recorded mouse asked).
    void RequirePauseAfterLast(int ms) { m_pauseAfterLastMs = ms; }
    void ClearFaults();

    // ---- what tests and people see ----
    const std::vector<ReportLogEntry>& Log() const { return m_log; }
    const ReportCounters& Counters() const { return m_counters; }
    // What the log's arrival times count from.
    Clock::time_point Started() const { return m_start; }
    void ClearLog();
    Page PageAt(int page) const;
    const std::map<int, Page>& Pages() const { return m_pages; }
    // The checksum the mouse reports for a page as it holds it.
    uint16_t Checksum(int page) const;
    const Identity& Ids() const { return m_identity; }
    // The identifiers the mouse answers to: its loader's while the loader runs.
    DeviceAddress BusIds() const { return m_loader.LoaderMode() ? m_identity.loaderIds : m_identity.ids; }
    int ActiveProfile() const { return m_activeProfile; }
    bool Attached() const { return m_attached; }
    bool AccessOpen() const { return m_accessOpen; }
    VirtualFirmwareLoader& Loader() { return m_loader; }
    const VirtualFirmwareLoader& Loader() const { return m_loader; }

    // ---- lasting state ----
    void SetPersistHook(PersistHook hook) { m_persist = std::move(hook); }
    void SetIdentity(const Identity& identity) { m_identity = identity; }
    void SetVersions(uint8_t hardware, uint8_t firmware);
    void SetActiveProfile(int profileIndex) { m_activeProfile = profileIndex; }
    void StorePage(int page, const Page& bytes) { m_pages[page] = bytes; }

private:
    enum class Phase { Idle, WritingSegment, ReadingSegment, Answering };

    // Logs the report and decides whether it is taken; false = the call fails.
    bool Arrive(ReportLogEntry::Kind kind, const Report& report, Clock::time_point now);
    void TakeSet(const Report& report, Clock::time_point now);
    bool Answer(Report& report);
    void TakeControl(const Report& report);
    void Reset();
    void Persist() const;

    Identity m_identity;
    Clock::time_point m_start;
    std::map<int, Page> m_pages;
    int m_activeProfile = 0;
    bool m_accessOpen = false;

    Phase m_phase = Phase::Idle;
    int m_page = 0;
    int m_segment = 0;
    int m_dataReports = 0;  // data reports of the current segment so far
    std::array<uint8_t, kSegmentBytes> m_segmentBytes{};
    Report m_command{};  // the control command a get answers
    int m_pauseAfterLastMs = 0;
    std::optional<Clock::time_point> m_lastArrival;

    bool m_attached = true;
    bool m_strict = false;
    int m_failCountdown = 0;
    std::optional<DeviceAddress> m_fakeIdentity;

    std::vector<ReportLogEntry> m_log;
    ReportCounters m_counters;
    InputSink m_inputSink;
    PersistHook m_persist;
    VirtualFirmwareLoader m_loader;
};

}  // namespace orvane

#pragma once

#include <optional>
#include <vector>

#include "HidEntryPoints.h"
#include "MouseProtocol.h"

namespace orvane::test {

// Stands between the device code and other HID entry points: passes every call
// through, except that the `failAt`-th report (set or get, counted from 1)
// fails without reaching the mouse, and the `failPresenceAt`-th presence check
// finds no mouse. It keeps every set report, failed or not,
// in order. Only one instance may be live at a time (the entry points are plain
// functions).
class FaultInjector {
public:
    explicit FaultInjector(HidEntryPoints inner);
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    HidEntryPoints EntryPoints() const;
    // Starts counting afresh, failing report `failAt` and presence check
    // `failPresenceAt` (0 = none).
    void Arm(int failAt, int failPresenceAt = 0);

    int Reports() const { return m_reports; }
    int PresenceChecks() const { return m_presenceChecks; }
    const std::vector<Report>& Sets() const { return m_sets; }
    // Every report in order, a get as it was asked; failed ones included.
    const std::vector<Report>& Requests() const { return m_requests; }
    // Set reports sent after the failed one.
    std::vector<Report> SetsAfterFailure() const;
    // The set report that was made to fail, if the failed report was a set.
    std::optional<Report> FailedSet() const { return m_failedSet; }
    // The position (from 1) among all reports of the first set equal to `report`; 0 if none.
    int PositionOf(const Report& report) const;
    // The positions (from 1) among all reports of every set equal to `report`.
    std::vector<int> PositionsOf(const Report& report) const;

    // What the entry points do; public only for them.
    int OnSet(uint16_t vendor, uint16_t product, uint8_t* report);
    int OnGet(uint16_t vendor, uint16_t product, uint8_t* report);
    int OnExist(uint16_t vendor, uint16_t product, uint8_t* report);

private:
    bool Fails() { return ++m_reports == m_failAt; }

    HidEntryPoints m_inner;
    int m_failAt = 0;
    int m_reports = 0;
    int m_failPresenceAt = 0;
    int m_presenceChecks = 0;
    int m_setsBeforeFailure = -1;
    std::vector<Report> m_sets;
    std::vector<Report> m_requests;
    std::vector<int> m_setPositions;
    std::optional<Report> m_failedSet;
};

}  // namespace orvane::test

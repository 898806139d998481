/*
 * Counts and records HID calls on their way to the inner entry points and makes chosen ones fail.
 * The plain C functions carry no context, so they find the injector through one global pointer,
 * set by the constructor and cleared by the destructor. Arm resets the counts and records before a
 * run, and the query methods read them afterwards.
 */
#include "FaultInjector.h"

#include <algorithm>
#include <cassert>

namespace orvane::test {

namespace {

FaultInjector* g_live = nullptr;

extern "C" int InjectExist(uint16_t vendor, uint16_t product, uint8_t* report) {
    return g_live->OnExist(vendor, product, report);
}
extern "C" int InjectSet(uint16_t vendor, uint16_t product, uint8_t* report) {
    return g_live->OnSet(vendor, product, report);
}
extern "C" int InjectGet(uint16_t vendor, uint16_t product, uint8_t* report) {
    return g_live->OnGet(vendor, product, report);
}

}  // namespace

FaultInjector::FaultInjector(HidEntryPoints inner) : m_inner(inner) {
    assert(!g_live);
    g_live = this;
}

FaultInjector::~FaultInjector() { g_live = nullptr; }

// The returned functions go through the global pointer, so they may be called only while this
// injector lives.
HidEntryPoints FaultInjector::EntryPoints() const { return {InjectExist, InjectSet, InjectGet}; }

void FaultInjector::Arm(int failAt, int failPresenceAt) {
    // Counters are raised before they are compared, so the first call is 1 and a value of 0 never
    // matches.
    m_failAt = failAt;
    m_reports = 0;
    m_failPresenceAt = failPresenceAt;
    m_presenceChecks = 0;
    m_setsBeforeFailure = -1;
    m_sets.clear();
    m_requests.clear();
    m_setPositions.clear();
    m_failedSet.reset();
}

int FaultInjector::PositionOf(const Report& report) const {
    const auto found = std::find(m_sets.begin(), m_sets.end(), report);
    return found == m_sets.end() ? 0 : m_setPositions[size_t(found - m_sets.begin())];
}

std::vector<int> FaultInjector::PositionsOf(const Report& report) const {
    std::vector<int> positions;
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (m_sets[i] == report) positions.push_back(m_setPositions[i]);
    return positions;
}

std::vector<Report> FaultInjector::SetsAfterFailure() const {
    // -1 means that nothing has failed yet. 0 is a real value: a get failed before any set, and
    // all recorded sets came after it.
    if (m_setsBeforeFailure < 0) return {};
    return {m_sets.begin() + m_setsBeforeFailure, m_sets.end()};
}

int FaultInjector::OnSet(uint16_t vendor, uint16_t product, uint8_t* report) {
    Report copy;
    std::copy(report, report + copy.size(), copy.begin());
    m_sets.push_back(copy);
    m_requests.push_back(copy);
    // The count rises only in Fails() below, hence the 1 added here. After one get, the first set
    // has position 2.
    m_setPositions.push_back(m_reports + 1);
    if (Fails()) {
        m_failedSet = copy;
        // The failed set is already recorded and so counted, which keeps it out of
        // SetsAfterFailure().
        m_setsBeforeFailure = int(m_sets.size());
        return 0;
    }
    return m_inner.SetReport(vendor, product, report);
}

int FaultInjector::OnGet(uint16_t vendor, uint16_t product, uint8_t* report) {
    Report request;
    // Copied before the inner call, which may write the answer into the same buffer.
    std::copy(report, report + request.size(), request.begin());
    m_requests.push_back(request);
    if (Fails()) {
        m_setsBeforeFailure = int(m_sets.size());
        return 0;
    }
    return m_inner.GetReport(vendor, product, report);
}

int FaultInjector::OnExist(uint16_t vendor, uint16_t product, uint8_t* report) {
    if (++m_presenceChecks == m_failPresenceAt) return 0;
    return m_inner.IsDeviceExist(vendor, product, report);
}

}  // namespace orvane::test

/*
 * Turns plain C calls into events on the one live instance, which the constructor registers and
 * the destructor clears. Each call is recorded before its result is decided, so failed calls
 * appear in the list too. Set and Get share one call counter for `failCall`; Exist does not count.
 */
#include "RecordingHid.h"

#include <algorithm>
#include <cassert>

namespace orvane::test {

namespace {

RecordingHid* g_live = nullptr;

extern "C" int RecordExist(uint16_t vendor, uint16_t product, uint8_t* report) {
    return g_live->OnExist({vendor, product}, report);
}
extern "C" int RecordSet(uint16_t vendor, uint16_t product, uint8_t* report) {
    return g_live->OnSet({vendor, product}, report);
}
extern "C" int RecordGet(uint16_t vendor, uint16_t product, uint8_t* report) {
    return g_live->OnGet({vendor, product}, report);
}

Report Copy(const uint8_t* bytes) {
    Report r{};
    std::copy(bytes, bytes + r.size(), r.begin());
    return r;
}

}  // namespace

RecordingHid::RecordingHid() {
    // The entry points carry no context argument, so a second instance would take over the first
    // one's calls.
    assert(!g_live);
    g_live = this;
}

RecordingHid::~RecordingHid() { g_live = nullptr; }

HidEntryPoints RecordingHid::EntryPoints() const { return {RecordExist, RecordSet, RecordGet}; }

void RecordingHid::Pause(int ms) { events.push_back({Event::Pause, {}, {}, ms}); }

// A detached device fails without counting the call. With failCall 2 the second call fails and the
// third succeeds; 0 never matches, as the count is raised before the comparison.
bool RecordingHid::TakeCall() { return attached && ++m_calls != failCall; }

int RecordingHid::OnExist(DeviceAddress address, const uint8_t* report) {
    events.push_back({Event::Exist, address, Copy(report), 0});
    return attached ? 1 : 0;
}

int RecordingHid::OnSet(DeviceAddress address, const uint8_t* report) {
    events.push_back({Event::Set, address, Copy(report), 0});
    return TakeCall() ? 1 : 0;
}

int RecordingHid::OnGet(DeviceAddress address, uint8_t* report) {
    Report r = Copy(report);
    events.push_back({Event::Get, address, r, 0});
    // The event keeps the request, since `answer` rewrites only this copy; the caller's buffer
    // changes only on success.
    if (!TakeCall() || !answer(r)) return 0;
    std::copy(r.begin(), r.end(), report);
    return 1;
}

std::vector<Report> RecordingHid::Sets() const {
    std::vector<Report> sets;
    for (const Event& e : events)
        if (e.kind == Event::Set) sets.push_back(e.report);
    return sets;
}

std::vector<RecordingHid::Event> RecordingHid::Reports() const {
    std::vector<Event> reports;
    for (const Event& e : events)
        if (e.kind == Event::Set || e.kind == Event::Get) reports.push_back(e);
    return reports;
}

int RecordingHid::PauseSum() const {
    int sum = 0;
    for (const Event& e : events)
        if (e.kind == Event::Pause) sum += e.ms;
    return sum;
}

}  // namespace orvane::test

#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "RecordedReport.h"
#include "VirtualMouse.h"

namespace orvane {

// A mouse that answers as a recorded one did. Each report that arrives must be
// the next one of the recording, of the same kind, to the same node, with the
// same bytes; a get is answered with the recorded answer, and a call that
// failed in the recording fails again. Underneath, a strict virtual mouse with
// the recording's identifiers takes every report, so the pauses it requires
// are checked as the strict mouse checks them (a report that comes early is
// refused) and the loader's restarts take it off the bus as they did. At the
// first difference the replay says which report differed and then answers
// nothing more.
class ReplayMouse {
public:
    using Clock = VirtualMouse::Clock;
    using Say = std::function<void(const std::string&)>;

    ReplayMouse(std::vector<RecordedReport> reports, Say say, Clock::time_point start = Clock::now());

    bool Exists(DeviceAddress address, Clock::time_point now = Clock::now()) const;
    bool Set(DeviceAddress address, const Report& report, Clock::time_point now = Clock::now());
    // `report` holds the request on entry and the recorded answer on success.
    bool Get(DeviceAddress address, Report& report, Clock::time_point now = Clock::now());

    // How far the replay has come: "next=N total=M differed=0|1 early=K" with N
    // the number of the next report expected (from 1).
    std::string Progress() const;
    // The strict mouse underneath, for the control requests.
    VirtualMouse& Underneath() { return m_mouse; }

private:
    // True when `report` is the next recorded one; otherwise says so and stops.
    bool Expected(RecordedReport::Kind kind, DeviceAddress address, const Report& report);
    void Differ(const std::string& expected, const Report& got);
    // True when the mouse underneath refused the report that just arrived.
    bool CameEarly(int refusedBefore);

    std::vector<RecordedReport> m_reports;
    Say m_say;
    VirtualMouse m_mouse;
    size_t m_next = 0;
    bool m_differed = false;
};

}  // namespace orvane

#pragma once

#include <functional>
#include <vector>

#include "DeviceAddress.h"
#include "HidEntryPoints.h"
#include "MouseProtocol.h"
#include "Sleeper.h"

namespace orvane::test {

// A recording stand-in for the three HID entry points and the sleeper: every
// call and every pause lands in one ordered event list, so tests see exactly
// what reached the mouse and when. Only one instance may be live at a time
// (the entry points are plain functions).
class RecordingHid : public Sleeper {
public:
    struct Event {
        enum Kind { Exist, Set, Get, Pause } kind;
        DeviceAddress address;
        Report report;  // Set: as sent; Get: the request
        int ms = 0;     // Pause
    };
    // Answers a get request (which it may rewrite); false makes the call fail.
    using Answerer = std::function<bool(Report&)>;

    RecordingHid();
    ~RecordingHid() override;

    HidEntryPoints EntryPoints() const;
    void Pause(int ms) override;

    std::vector<Event> events;
    Answerer answer = [](Report&) { return true; };
    bool attached = true;
    int failCall = 0;  // the Nth Set/Get call (1-based) fails; 0 = none

    // Forgets the events and starts counting calls for `failCall` afresh.
    void Reset() {
        events.clear();
        m_calls = 0;
    }

    std::vector<Report> Sets() const;
    std::vector<Event> Reports() const;  // Set and Get in order
    int PauseSum() const;

    // What the entry points do; public only for them.
    int OnExist(DeviceAddress address, const uint8_t* report);
    int OnSet(DeviceAddress address, const uint8_t* report);
    int OnGet(DeviceAddress address, uint8_t* report);

private:
    bool TakeCall();
    int m_calls = 0;
};

}  // namespace orvane::test

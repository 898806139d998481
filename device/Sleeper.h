// The one way the device code waits between reports, so tests can record the
// pauses instead of spending them.
#pragma once

namespace orvane {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    // Returns no earlier than `ms` milliseconds after the call.
    virtual void Pause(int ms) = 0;
};

}  // namespace orvane

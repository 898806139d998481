#pragma once

#include "HidEntryPoints.h"
#include "Sleeper.h"
#include "VirtualMouse.h"

namespace orvane::test {

// Connects the HID entry points straight to an in-process VirtualMouse on a
// virtual clock: every pause moves the clock on instead of waiting, so whole
// configurations travel in microseconds while the mouse still checks every
// pause. Only one instance may be live at a time.
class VirtualMouseLink : public Sleeper {
public:
    explicit VirtualMouseLink(VirtualMouse& mouse);
    ~VirtualMouseLink() override;

    HidEntryPoints EntryPoints() const;
    void Pause(int ms) override { now += std::chrono::milliseconds(ms); }

    VirtualMouse& mouse;
    VirtualMouse::Clock::time_point now;
    // Time each report takes on the wire.
    std::chrono::microseconds reportTime{100};
};

}  // namespace orvane::test

#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "DeviceAddress.h"
#include "UhidDevice.h"

namespace orvane {

class VirtualMouseServer;

// The virtual mouse as a kernel HID device (`vmouse --uhid`): the same mouse
// that the socket server serves also answers the kernel's feature-report
// requests, so programs reach it through hidraw exactly as a mouse on USB.
// The kernel device follows the mouse: it leaves the bus while the mouse is
// detached or restarting and comes back under the identifiers the mouse
// answers to (its loader's after a switch into the loader).
class UhidFrontEnd {
public:
    explicit UhidFrontEnd(VirtualMouseServer& server);
    ~UhidFrontEnd();
    UhidFrontEnd(const UhidFrontEnd&) = delete;
    UhidFrontEnd& operator=(const UhidFrontEnd&) = delete;

    // Puts the device on the bus and starts answering; false with `error` set
    // when the kernel offers no uhid.
    bool Start(std::string& error);
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    // Re-enumerates when the identifiers the mouse answers to have changed.
    void FollowMouse();
    bool GetFeature(std::vector<uint8_t>& report);
    bool SetFeature(std::span<const uint8_t> report);

    VirtualMouseServer& m_server;
    UhidDevice m_device;
    std::optional<DeviceAddress> m_onBusAs;  // the identifiers the kernel device has
    std::optional<Clock::time_point> m_goneSince;
    Clock::time_point m_lastReport;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

}  // namespace orvane

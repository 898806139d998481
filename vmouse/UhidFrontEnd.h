#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "DeviceAddress.h"
#include "UhidDevice.h"
#include "UhidInterfaces.h"

namespace orvane {

class VirtualMouseServer;

// The virtual mouse as a kernel HID device (`vmouse --uhid`): the same mouse
// that the socket server serves also answers the kernel's feature-report
// requests, so programs reach it through hidraw exactly as a mouse on USB.
// The mouse shows the kernel one HID device per interface, all with the same
// identifiers. They follow the mouse together: they leave the bus while the
// mouse is detached or restarting and come back under the identifiers the
// mouse answers to (its loader's after a switch into the loader).
class UhidFrontEnd {
public:
    UhidFrontEnd(VirtualMouseServer& server, std::span<const UhidInterface> interfaces);
    ~UhidFrontEnd();
    UhidFrontEnd(const UhidFrontEnd&) = delete;
    UhidFrontEnd& operator=(const UhidFrontEnd&) = delete;

    // Puts the devices on the bus and starts answering; false with `error` set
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
    std::span<const UhidInterface> m_interfaces;
    std::vector<std::unique_ptr<UhidDevice>> m_devices;  // one per interface, in its order
    UhidDevice* m_configuration = nullptr;               // the one of the configuration report
    std::optional<DeviceAddress> m_onBusAs;              // the identifiers the kernel devices have
    std::optional<Clock::time_point> m_goneSince;
    Clock::time_point m_lastReport;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

}  // namespace orvane

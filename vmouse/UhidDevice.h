#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orvane {

// A HID device that this process plays through the kernel's uhid driver. The
// kernel binds its HID drivers to it and gives it a hidraw node, so programs
// reach it exactly as they reach a device on the USB bus. Feature-report
// requests from the kernel come back through HandleEvent().
class UhidDevice {
public:
    struct Identity {
        std::string name;
        uint16_t vendor = 0;
        uint16_t product = 0;
    };
    // Gets a feature report: `report` arrives holding the report identifier in
    // byte 0 and the handler fills it; false fails the request.
    using GetFeature = std::function<bool(std::vector<uint8_t>& report)>;
    // Sets a feature report (byte 0 the report identifier); false fails it.
    using SetFeature = std::function<bool(std::span<const uint8_t> report)>;

    UhidDevice() = default;
    ~UhidDevice();
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    // Opens /dev/uhid; false with `error` set when the kernel has no uhid.
    bool Open(std::string& error);
    // Adds the device to the bus. `reportDescriptor` tells the kernel its reports.
    bool Create(const Identity& identity, std::span<const uint8_t> reportDescriptor, std::string& error);
    // Takes the device off the bus; its hidraw node disappears.
    void Destroy();
    bool Created() const { return m_created; }
    // Sends an input report (byte 0 the report identifier) to every reader;
    // callable from any thread.
    bool SendInput(std::span<const uint8_t> report);

    // The descriptor to poll for kernel events.
    int Fd() const { return m_fd; }
    // Reads and answers one kernel event; call when Fd() is readable. False
    // when the uhid file failed.
    bool HandleEvent(const GetFeature& get, const SetFeature& set);

private:
    int m_fd = -1;
    // read by SendInput(), which may run on another thread than Create()/Destroy()
    std::atomic<bool> m_created = false;
};

}  // namespace orvane

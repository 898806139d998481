// Puts an in-process virtual mouse behind the HID entry points, on a clock that
// only the sleeper moves: a download against it takes no real time, and the
// mouse still judges every pause.
#pragma once

#include <chrono>

#include "HidEntryPoints.h"
#include "Sleeper.h"
#include "VirtualMouse.h"

namespace orvane::test {

class VirtualClockMouse : public Sleeper {
public:
    using Clock = VirtualMouse::Clock;

    VirtualClockMouse() : mouse(VirtualMouse::Identity{}, s_now) { s_current = this; }
    ~VirtualClockMouse() override { s_current = nullptr; }

    VirtualMouse mouse;
    std::chrono::milliseconds slept{0};

    HidEntryPoints EntryPoints() const { return {&IsDeviceExist, &SetReport, &GetReport}; }
    void Pause(int ms) override {
        s_now += std::chrono::milliseconds(ms);
        slept += std::chrono::milliseconds(ms);
    }
    static Clock::time_point Now() { return s_now; }

private:
    // every call takes a little time on the bus, as a real one would
    static Clock::time_point Tick() { return s_now += std::chrono::microseconds(200); }
    static int IsDeviceExist(uint16_t vendor, uint16_t product, uint8_t*) {
        return s_current->mouse.Exists({vendor, product}, Tick()) ? 1 : 0;
    }
    static int SetReport(uint16_t vendor, uint16_t product, uint8_t* report) {
        Report r;
        std::copy(report, report + r.size(), r.begin());
        return s_current->mouse.Set({vendor, product}, r, Tick()) ? 1 : 0;
    }
    static int GetReport(uint16_t vendor, uint16_t product, uint8_t* report) {
        Report r;
        std::copy(report, report + r.size(), r.begin());
        if (!s_current->mouse.Get({vendor, product}, r, Tick())) return 0;
        std::copy(r.begin(), r.end(), report);
        return 1;
    }

    static inline VirtualClockMouse* s_current = nullptr;
    static inline Clock::time_point s_now = Clock::now();
};

}  // namespace orvane::test

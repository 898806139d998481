// The three entry points of the HID report library, bound by name at start-up.
#pragma once

#include <cstdint>

namespace orvane {

extern "C" {
// Every call takes the mouse's identifiers and an 8-byte report whose byte 0 is
// the report identifier; non-zero means success.
using HidReportFn = int (*)(uint16_t vendorId, uint16_t productId, uint8_t* report8);
}

struct HidEntryPoints {
    HidReportFn IsDeviceExist = nullptr;
    HidReportFn SetReport = nullptr;
    HidReportFn GetReport = nullptr;

    bool Complete() const { return IsDeviceExist && SetReport && GetReport; }
};

}  // namespace orvane

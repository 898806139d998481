// What sysfs says of a hidraw node's HID device.
#pragma once

#include <optional>
#include <string>

#include "DeviceAddress.h"

namespace orvane {

// The vendor and product identifiers of the HID device above the hidraw node
// whose sysfs folder is `sysNode` (/sys/class/hidraw/hidrawN), from the
// "HID_ID=0003:00001209:00000001" line of its uevent. None when it cannot be read.
std::optional<DeviceAddress> HidrawIdentifiers(const std::string& sysNode);

// A hexadecimal number of one to eight digits, nothing else.
std::optional<unsigned long> HexNumber(const std::string& text);

}  // namespace orvane

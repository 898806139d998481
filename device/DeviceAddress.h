#pragma once

#include <cstdint>

namespace orvane {

// USB vendor and product identifiers that device traffic is addressed to.
struct DeviceAddress {
    uint16_t vendor = 0;
    uint16_t product = 0;

    friend bool operator==(const DeviceAddress&, const DeviceAddress&) = default;
};

}  // namespace orvane

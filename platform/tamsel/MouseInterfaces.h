#pragma once

#include <cstdint>
#include <memory>

#include "FeatureNode.h"

namespace orvane::tamsel {

// The HID interfaces of the attached mice, found by their identifiers.
class MouseInterfaces {
public:
    virtual ~MouseInterfaces() = default;
    // True when any interface with these identifiers is attached.
    virtual bool Exists(uint16_t vendorId, uint16_t productId) = 0;
    // Opens the interface that carries the configuration report; null when
    // none is attached or it may not be opened.
    virtual std::unique_ptr<FeatureNode> OpenConfigurationInterface(uint16_t vendorId,
                                                                    uint16_t productId) = 0;
};

}  // namespace orvane::tamsel

#pragma once

#include <cstdint>
#include <span>

namespace orvane {

// One HID interface of the virtual mouse as the kernel sees it.
struct UhidInterface {
    std::span<const uint8_t> reportDescriptor;
    // the interface of feature report 5 and the profile report; the others
    // refuse every feature-report request, as a real mouse's do
    bool carriesConfiguration;
};

// The interfaces the virtual mouse shows the kernel, in the order a USB mouse
// enumerates them. Plain: the vendor collection alone. Composite, as a gaming
// mouse with onboard memory shows itself: a boot mouse, a keyboard for the
// keys its macros type, then the vendor collection.
std::span<const UhidInterface> MouseInterfaces(bool composite);

}  // namespace orvane

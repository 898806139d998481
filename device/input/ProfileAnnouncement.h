// What the mouse says when a profile is chosen with its own button.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "DeviceAddress.h"

namespace orvane {

// The report identifier of the mouse's notifications.
inline constexpr uint8_t kNotificationReport = 7;

// The profile index (from 0) that `device` announces in `report` (report 7,
// byte 1 = 2, byte 2 = the index); none for other reports, other devices or an
// empty device name. The device is recognised by "VID_VVVV&PID_PPPP" in its
// name, compared without regard to letter case.
std::optional<int> AnnouncedProfile(const uint8_t* report, size_t size, std::string_view deviceName,
                                    DeviceAddress device);

}  // namespace orvane

/*
 * Recognises a profile notification by its first two bytes and the sender's name, and hands back
 * the third byte without checking it against a profile count.
 */
#include "ProfileAnnouncement.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace orvane {

namespace {

constexpr uint8_t kProfileChosen = 2;

}  // namespace

std::optional<int> AnnouncedProfile(const uint8_t* report, size_t size, std::string_view deviceName,
                                    DeviceAddress device) {
    if (size < 3 || report[0] != kNotificationReport || report[1] != kProfileChosen || deviceName.empty())
        return std::nullopt;
    char ids[24];
    std::snprintf(ids, sizeof ids, "VID_%04X&PID_%04X", unsigned(device.vendor), unsigned(device.product));
    std::string name(deviceName);
    // The ids are printed in upper case, so a name holding "vid_00ab" must be raised to "VID_00AB"
    // to be found.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (name.find(ids) == std::string::npos) return std::nullopt;
    return report[2];
}

}  // namespace orvane

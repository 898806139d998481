#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

namespace orvane {

// Where the kernel and udev describe the hidraw nodes; tests give folders of
// their own.
struct HidrawPlaces {
    std::filesystem::path sysClass = "/sys/class/hidraw";
    std::filesystem::path devices = "/dev";
    std::filesystem::path udevData = "/run/udev/data";
};

// Each hidraw node of a HID device whose vendor is one of `vendors`, in the
// order of their names: its path, identifiers, mode, owner and group, access
// control list, udev tags and report descriptor in hex. What cannot be read of
// a node is left out of it and named under "not_read".
nlohmann::ordered_json HidrawFacts(const std::set<uint16_t>& vendors, const HidrawPlaces& places = {});

}  // namespace orvane

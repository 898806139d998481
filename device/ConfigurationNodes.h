// The hidraw nodes that carry a mouse's configuration report.
#pragma once

#include <filesystem>
#include <vector>

#include "DeviceAddress.h"

namespace orvane {

// The device nodes (`devices`/hidrawN) of the attached interfaces with the
// identifiers `ids` whose report descriptor declares the configuration report,
// as the kernel lists them in `hidrawClass` (/sys/class/hidraw), in name order.
// One per mouse of that model: its boot mouse and keyboard interfaces are left
// out.
std::vector<std::filesystem::path> ConfigurationNodes(DeviceAddress ids,
                                                      const std::filesystem::path& hidrawClass,
                                                      const std::filesystem::path& devices);

}  // namespace orvane

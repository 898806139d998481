#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class VirtualFirmwareLoader;

// Handles the firmware loader's control requests of the socket protocol
// (PROTOCOL.md). False when `words` is not one of them.
bool HandleLoaderRequest(VirtualFirmwareLoader& loader, const std::vector<std::string_view>& words,
                         std::string& reply);

}  // namespace orvane

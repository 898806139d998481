// The manager's optional command line: a vendor and a product identifier in hex.
#pragma once

#include <string_view>

#include "DeviceAddress.h"

namespace orvane {

// "12 ab" gives vendor 0x12, product 0xAB. Blanks around and between the two
// tokens do not matter; each token is read up to its first non-hexadecimal
// character (so an unreadable token gives 0) and keeps its low 16 bits. An empty
// line or a single token keeps `defaults`.
DeviceAddress DeviceFromCommandLine(std::string_view commandLine, DeviceAddress defaults);

}  // namespace orvane

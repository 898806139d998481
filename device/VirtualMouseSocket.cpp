/*
 * Takes the socket path from TAMSEL_DEVICE: virtual:/tmp/m gives /tmp/m, and a bare prefix gives
 * an empty path, not none.
 */
#include "VirtualMouseSocket.h"

#include <cstdlib>
#include <string_view>

namespace orvane {

std::optional<std::string> VirtualMouseSocket() {
    const char* device = std::getenv("TAMSEL_DEVICE");
    constexpr std::string_view kVirtual = "virtual:";
    if (!device || std::string_view(device).substr(0, kVirtual.size()) != kVirtual) return std::nullopt;
    return std::string(device + kVirtual.size());
}

}  // namespace orvane

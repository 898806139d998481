// Which mouse this process talks to: TAMSEL_DEVICE=virtual:PATH names the
// virtual mouse listening on the socket PATH; otherwise mice are reached
// through the kernel. The HID library makes the same choice.
#pragma once

#include <optional>
#include <string>

namespace orvane {

// The virtual mouse's socket, or none for mice on the bus.
std::optional<std::string> VirtualMouseSocket();

}  // namespace orvane

// Names a physical key by the virtual-key code a US layout gives it.
#pragma once

#include <cstdint>

namespace cravel {

// `xkbKeycode` is the native key code Qt reports on X11 and Wayland (Linux input
// code + 8). Left and right Shift, Ctrl and Alt keep their own codes 0xA0-0xA5.
// Returns 0 for a key without a virtual-key code.
uint8_t VirtualKeyFromXkbKeycode(uint32_t xkbKeycode);

}  // namespace cravel

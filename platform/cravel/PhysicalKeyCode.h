// Names a physical key by the virtual-key code a US layout gives it.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace cravel {

// `xkbKeycode` is the native key code Qt reports on X11 and Wayland (Linux input
// code + 8). Left and right Shift, Ctrl and Alt keep their own codes 0xA0-0xA5.
// Returns 0 for a key without a virtual-key code.
uint8_t VirtualKeyFromXkbKeycode(uint32_t xkbKeycode);

// The key `key` of `keymap` (the keymap the key event came with), named through
// `us`, a US keymap with the evdev key codes. A keymap names its keys by their place
// on the keyboard ("AC01"), so a keymap numbering them its own way still names the
// physical key. A key whose name means nothing to `us` is no physical key (virtual
// keyboards name theirs freely and give each the one symbol they type): it is
// named by the US key typing its first symbol, unshifted or else shifted.
// Returns 0 for a key without a virtual-key code.
uint8_t VirtualKeyInKeymap(xkb_keymap* keymap, xkb_keycode_t key, xkb_keymap* us);

}  // namespace cravel

// The user's keyboard layout through xkbcommon.
//
// A character's key is the physical key typing it at the first level (no modifier) or
// the second (Shift) of the layout's current group, named by the virtual-key code the
// US layout gives that key. Keypad keys are left out: they type their characters only
// with Num Lock, and have keys of their own in the US names.
#pragma once

#include <memory>
#include <string_view>

#include "KeyboardLayout.h"

namespace orvane {

// The X server's layout when DISPLAY names one that answers (on Wayland desktops,
// XWayland's copy of the compositor's layout), else the layout and variant named
// by XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT, else xkbcommon's "us" keymap. Nothing when xkbcommon finds no keymap data (see OpenKeyboardLayout). The
// layout is read once: a layout switched later needs a new object.
std::unique_ptr<KeyboardLayout> OpenXkbKeyboardLayout();

// A layout compiled from xkbcommon's names with the evdev rules and the pc105 model,
// "us" or "de" for instance; the environment's defaults are not used. Nothing when
// xkbcommon cannot compile it.
std::unique_ptr<KeyboardLayout> OpenXkbKeyboardLayout(std::string_view layout, std::string_view variant = {});

// OpenXkbKeyboardLayout(), or the built-in US layout when xkbcommon has nothing.
std::unique_ptr<KeyboardLayout> OpenKeyboardLayout();

}  // namespace orvane

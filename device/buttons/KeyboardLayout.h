// The keyboard layout seam: which key types a character. Keys are physical keys named
// by the virtual-key code a US layout gives them, so a key step always names the key
// the mouse presses, whatever layout the user types on.
#pragma once

#include <cstdint>

namespace orvane {

struct LayoutKey {
    static constexpr uint8_t kNoKey = 0xFF;

    uint8_t virtualKey = kNoKey;  // kNoKey when no key of the layout types the character
    bool shift = false;           // the character needs Shift
};

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The key typing `c` without modifiers or with Shift alone.
    virtual LayoutKey KeyFor(char32_t c) const = 0;
};

}  // namespace orvane

// A key event of the keyboard hook, as the macro editor receives it in message 0x464.
#pragma once

#include <cstdint>
#include <optional>

namespace orvane {

struct KeyEvent {
    uint8_t virtualKey;        // left and right Shift, Ctrl and Alt have their own codes
    bool press;                // false: released
    uint16_t msSincePrevious;  // time since the hook's previous key event
};

// Reads a hook message: wParam the keyboard message (key down 0x100, key up 0x101,
// system key down 0x104, system key up 0x105), lParam bits 0-7 the virtual-key code
// and bits 16-31 the milliseconds since the previous event. Nothing for other
// keyboard messages.
std::optional<KeyEvent> KeyEventFromMessage(uintptr_t wParam, intptr_t lParam);

}  // namespace orvane

/*
 * Decodes a hook message by checking the message number first and then cutting the fields out of
 * lParam.
 */
#include "KeyEvent.h"

namespace orvane {

namespace {

constexpr uintptr_t kKeyDown = 0x100, kKeyUp = 0x101, kSysKeyDown = 0x104, kSysKeyUp = 0x105;

}  // namespace

std::optional<KeyEvent> KeyEventFromMessage(uintptr_t wParam, intptr_t lParam) {
    const bool press = wParam == kKeyDown || wParam == kSysKeyDown;
    if (!press && wParam != kKeyUp && wParam != kSysKeyUp) return std::nullopt;
    const auto bits = uintptr_t(lParam);
    // An lParam of 0x00140041 gives key 0x41 and 20 ms.
    return KeyEvent{uint8_t(bits & 0xFF), press, uint16_t((bits >> 16) & 0xFFFF)};
}

}  // namespace orvane

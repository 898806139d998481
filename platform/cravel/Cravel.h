// libCravel.so: the keyboard hook that macro recording switches on and off.
//
// Between InitKeyboard(window) and UninitKeyboard() every key press and release of
// the application reaches `window` as UserMessageEvent (0x464): wParam the
// Windows keyboard message (0x100 key down, 0x101 key up, 0x104/0x105 their system
// variants), lParam bits 0-7 the virtual-key code of the physical key as a US layout
// names it, bits 16-31 the milliseconds since the previous key event (at most 65 535).
// The keys do not reach the application's widgets meanwhile.
#pragma once

class QObject;

extern "C" {
// Returns non-zero when the hook is active for `window`.
int InitKeyboard(QObject* window);
// Stops the events; does nothing when the hook is not active. Returns non-zero.
int UninitKeyboard();

using InitKeyboardFn = int (*)(QObject* window);
using UninitKeyboardFn = int (*)();
}

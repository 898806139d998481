#include "PhysicalKeyCode.h"

#include <array>

namespace cravel {

namespace {

// Index: Linux input key code (linux/input-event-codes.h); value: virtual-key code.
constexpr std::array<uint8_t, 195> kVirtualKeyByInputCode = [] {
    std::array<uint8_t, 195> t{};
    t[1] = 0x1B;  // Escape
    for (int i = 0; i < 9; ++i) t[2 + i] = uint8_t('1' + i);
    t[11] = '0';
    t[12] = 0xBD;  // - _
    t[13] = 0xBB;  // = +
    t[14] = 0x08;  // Backspace
    t[15] = 0x09;  // Tab
    const char row1[] = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i) t[16 + i] = uint8_t(row1[i]);
    t[26] = 0xDB;  // [ {
    t[27] = 0xDD;  // ] }
    t[28] = 0x0D;  // Enter
    t[29] = 0xA2;  // left Ctrl
    const char row2[] = "ASDFGHJKL";
    for (int i = 0; i < 9; ++i) t[30 + i] = uint8_t(row2[i]);
    t[39] = 0xBA;  // ; :
    t[40] = 0xDE;  // ' "
    t[41] = 0xC0;  // ` ~
    t[42] = 0xA0;  // left Shift
    t[43] = 0xDC;  // backslash |
    const char row3[] = "ZXCVBNM";
    for (int i = 0; i < 7; ++i) t[44 + i] = uint8_t(row3[i]);
    t[51] = 0xBC;  // , <
    t[52] = 0xBE;  // . >
    t[53] = 0xBF;  // / ?
    t[54] = 0xA1;  // right Shift
    t[55] = 0x6A;  // keypad *
    t[56] = 0xA4;  // left Alt
    t[57] = 0x20;  // Space
    t[58] = 0x14;  // Caps Lock
    for (int i = 0; i < 10; ++i) t[59 + i] = uint8_t(0x70 + i);  // F1-F10
    t[69] = 0x90;  // Num Lock
    t[70] = 0x91;  // Scroll Lock
    // keypad digits in their physical rows 7 8 9 / 4 5 6 / 1 2 3 / 0
    t[71] = 0x67, t[72] = 0x68, t[73] = 0x69;
    t[74] = 0x6D;  // keypad -
    t[75] = 0x64, t[76] = 0x65, t[77] = 0x66;
    t[78] = 0x6B;  // keypad +
    t[79] = 0x61, t[80] = 0x62, t[81] = 0x63;
    t[82] = 0x60;
    t[83] = 0x6E;  // keypad .
    t[86] = 0xE2;  // the extra key beside left Shift on 102-key boards
    t[87] = 0x7A;  // F11
    t[88] = 0x7B;  // F12
    t[96] = 0x0D;  // keypad Enter
    t[97] = 0xA3;  // right Ctrl
    t[98] = 0x6F;  // keypad /
    t[99] = 0x2C;  // Print Screen
    t[100] = 0xA5; // right Alt
    t[102] = 0x24; // Home
    t[103] = 0x26; // Up
    t[104] = 0x21; // Page Up
    t[105] = 0x25; // Left
    t[106] = 0x27; // Right
    t[107] = 0x23; // End
    t[108] = 0x28; // Down
    t[109] = 0x22; // Page Down
    t[110] = 0x2D; // Insert
    t[111] = 0x2E; // Delete
    t[113] = 0xAD; // volume mute
    t[114] = 0xAE; // volume down
    t[115] = 0xAF; // volume up
    t[119] = 0x13; // Pause
    t[125] = 0x5B; // left Windows
    t[126] = 0x5C; // right Windows
    t[127] = 0x5D; // Menu
    t[163] = 0xB0; // next track
    t[164] = 0xB3; // play/pause
    t[165] = 0xB1; // previous track
    t[166] = 0xB2; // stop
    for (int i = 0; i < 12; ++i) t[183 + i] = uint8_t(0x7C + i);  // F13-F24
    return t;
}();

constexpr uint32_t kXkbOffset = 8;

}  // namespace

uint8_t VirtualKeyFromXkbKeycode(uint32_t xkbKeycode) {
    if (xkbKeycode < kXkbOffset || xkbKeycode - kXkbOffset >= kVirtualKeyByInputCode.size()) return 0;
    return kVirtualKeyByInputCode[xkbKeycode - kXkbOffset];
}

namespace {

// The key of `keymap`'s first group typing `symbol` at `level`; XKB_KEYCODE_INVALID for none.
xkb_keycode_t KeyTyping(xkb_keymap* keymap, xkb_keysym_t symbol, xkb_level_index_t level) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &symbols);
        for (int i = 0; i < count; ++i)
            if (symbols[i] == symbol) return key;
    }
    return XKB_KEYCODE_INVALID;
}

}  // namespace

uint8_t VirtualKeyInKeymap(xkb_keymap* keymap, xkb_keycode_t key, xkb_keymap* us) {
    const char* name = xkb_keymap_key_get_name(keymap, key);
    if (name == nullptr) return 0;
    if (const xkb_keycode_t physical = xkb_keymap_key_by_name(us, name); physical != XKB_KEYCODE_INVALID)
        return VirtualKeyFromXkbKeycode(physical);
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &symbols) < 1) return 0;
    for (xkb_level_index_t level : {0u, 1u})
        if (const xkb_keycode_t typing = KeyTyping(us, symbols[0], level); typing != XKB_KEYCODE_INVALID)
            return VirtualKeyFromXkbKeycode(typing);
    return 0;
}

}  // namespace cravel

#include "XkbKeyboardLayout.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unordered_map>

#include "UsKeyboardLayout.h"

namespace orvane {

namespace {

struct XkbRelease {
    void operator()(xkb_context* p) const { xkb_context_unref(p); }
    void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
    void operator()(xkb_state* p) const { xkb_state_unref(p); }
    void operator()(xcb_connection_t* p) const { xcb_disconnect(p); }
};
using ContextPtr = std::unique_ptr<xkb_context, XkbRelease>;
using KeymapPtr = std::unique_ptr<xkb_keymap, XkbRelease>;
using StatePtr = std::unique_ptr<xkb_state, XkbRelease>;
using ConnectionPtr = std::unique_ptr<xcb_connection_t, XkbRelease>;

using KeysByCharacter = std::unordered_map<char32_t, LayoutKey>;

class XkbKeyboardLayout final : public KeyboardLayout {
public:
    explicit XkbKeyboardLayout(KeysByCharacter keys) : m_keys(std::move(keys)) {}

    LayoutKey KeyFor(char32_t c) const override {
        const auto found = m_keys.find(c);
        return found == m_keys.end() ? LayoutKey{} : found->second;
    }

private:
    KeysByCharacter m_keys;
};

bool IsKeypadKeysym(xkb_keysym_t sym) { return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal; }

// The single keysym of a key at a level; 0 (no symbol) for none or several.
xkb_keysym_t KeysymAt(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t group,
                      xkb_level_index_t level) {
    const xkb_keysym_t* syms = nullptr;
    return xkb_keymap_key_get_syms_by_level(keymap, key, group, level, &syms) == 1 ? syms[0]
                                                                                   : XKB_KEY_NoSymbol;
}

bool LevelReachedWith(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t group,
                      xkb_level_index_t level, xkb_mod_mask_t mods) {
    xkb_mod_mask_t masks[16];
    const size_t count =
        xkb_keymap_key_get_mods_for_level(keymap, key, group, level, masks, std::size(masks));
    return std::find(masks, masks + count, mods) != masks + count;
}

// The US virtual-key code of the key named `name` ("AC01"): the code of the character
// the US layout types on it unshifted. No key for keys typing no such character.
uint8_t UsVirtualKey(xkb_keymap* us, const char* name) {
    const xkb_keycode_t key = xkb_keymap_key_by_name(us, name);
    if (key == XKB_KEYCODE_INVALID) return LayoutKey::kNoKey;
    const xkb_keysym_t sym = KeysymAt(us, key, 0, 0);
    if (IsKeypadKeysym(sym)) return LayoutKey::kNoKey;
    const LayoutKey usKey = UsKeyboardLayout().KeyFor(xkb_keysym_to_utf32(sym));
    return usKey.shift ? LayoutKey::kNoKey : usKey.virtualKey;
}

// Every character the layout types without modifiers or with Shift, in the group the
// state has for each key. A character found on several keys takes the first unshifted
// one, else the first shifted one, in key code order.
std::unique_ptr<KeyboardLayout> LayoutOf(xkb_keymap* keymap, xkb_state* state, xkb_keymap* us) {
    const xkb_mod_mask_t levelMods[] = {0, xkb_mod_mask_t(1)
                                               << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT)};
    KeysByCharacter keys;
    for (xkb_level_index_t level : {0u, 1u}) {
        for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
             ++key) {
            const xkb_layout_index_t group = xkb_state_key_get_layout(state, key);
            if (group == XKB_LAYOUT_INVALID) continue;
            const char32_t c = xkb_keysym_to_utf32(KeysymAt(keymap, key, group, level));
            if (c == 0 || keys.contains(c) || !LevelReachedWith(keymap, key, group, level, levelMods[level]))
                continue;
            const char* name = xkb_keymap_key_get_name(keymap, key);
            const uint8_t virtualKey = name ? UsVirtualKey(us, name) : LayoutKey::kNoKey;
            if (virtualKey != LayoutKey::kNoKey) keys.emplace(c, LayoutKey{virtualKey, level == 1});
        }
    }
    return std::make_unique<XkbKeyboardLayout>(std::move(keys));
}

// Failures come back as nothing and the caller falls back, so xkbcommon stays quiet.
ContextPtr NewContext() {
    ContextPtr context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (context) xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    return context;
}

KeymapPtr KeymapFromNames(xkb_context* context, std::string_view layout, std::string_view variant) {
    const std::string layoutName(layout), variantName(variant);
    const xkb_rule_names names{"evdev", "pc105", layoutName.c_str(), variantName.c_str(), nullptr};
    return KeymapPtr(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

std::unique_ptr<KeyboardLayout> LayoutOfXServer(xkb_context* context, xkb_keymap* us) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    const ConnectionPtr connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) return nullptr;
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                     XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
                                     nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device == -1) return nullptr;
    const KeymapPtr keymap(
        xkb_x11_keymap_new_from_device(context, connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return nullptr;
    const StatePtr state(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
    return state ? LayoutOf(keymap.get(), state.get(), us) : nullptr;
}

}  // namespace

std::unique_ptr<KeyboardLayout> OpenXkbKeyboardLayout() {
    const ContextPtr context = NewContext();
    if (!context) return nullptr;
    // the US keymap names the keys, whichever layout types on them
    const KeymapPtr us = KeymapFromNames(context.get(), "us", {});
    if (!us) return nullptr;
    if (auto server = LayoutOfXServer(context.get(), us.get())) return server;
    // no X server (a Wayland session without XWayland): the layout that wlroots
    // compositors such as sway also take when their configuration names none
    if (const char* layout = std::getenv("XKB_DEFAULT_LAYOUT"); layout && *layout) {
        const char* variant = std::getenv("XKB_DEFAULT_VARIANT");
        if (auto named = OpenXkbKeyboardLayout(layout, variant ? variant : "")) return named;
    }
    const StatePtr state(xkb_state_new(us.get()));
    return state ? LayoutOf(us.get(), state.get(), us.get()) : nullptr;
}

std::unique_ptr<KeyboardLayout> OpenXkbKeyboardLayout(std::string_view layout, std::string_view variant) {
    const ContextPtr context = NewContext();
    if (!context) return nullptr;
    const KeymapPtr us = KeymapFromNames(context.get(), "us", {});
    const KeymapPtr keymap = KeymapFromNames(context.get(), layout, variant);
    if (!us || !keymap) return nullptr;
    const StatePtr state(xkb_state_new(keymap.get()));
    return state ? LayoutOf(keymap.get(), state.get(), us.get()) : nullptr;
}

std::unique_ptr<KeyboardLayout> OpenKeyboardLayout() {
    if (auto layout = OpenXkbKeyboardLayout()) return layout;
    return std::make_unique<UsKeyboardLayout>();
}

}  // namespace orvane

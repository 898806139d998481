// The keymap a Wayland compositor gives its seat's keyboard, followed while the
// hook records.
//
// Qt's native scan code on Wayland is the key code in the keymap in force, which
// the compositor may change at any key: a virtual keyboard (wtype, an on-screen
// keyboard, a remote desktop) brings a keymap of its own, numbering its keys in
// the order it needs them. The keymap is followed over a connection of the hook's
// own, as every client of the seat hears of it.
#pragma once

#include <cstdint>
#include <memory>

struct wl_display;
struct wl_seat;
struct wl_keyboard;
struct wl_registry_listener;
struct wl_seat_listener;
struct wl_keyboard_listener;
struct xkb_context;
struct xkb_keymap;
class QSocketNotifier;

namespace cravel {

class WaylandKeymap {
public:
    // Nothing when no compositor answers (WAYLAND_DISPLAY), it has no seat, or
    // xkbcommon has no US keymap to name keys with.
    static std::unique_ptr<WaylandKeymap> Connect();
    ~WaylandKeymap();
    WaylandKeymap(const WaylandKeymap&) = delete;
    WaylandKeymap& operator=(const WaylandKeymap&) = delete;

    // The virtual-key code of the key that Qt reports with native scan code
    // `keycode`, named in the keymap in force; by the key code alone while no
    // keymap has arrived. 0 for a key without a virtual-key code.
    uint8_t VirtualKeyOf(uint32_t keycode);

private:
    WaylandKeymap() = default;
    // Reads and handles what the compositor has sent, without waiting; on a
    // broken connection stops listening and forgets the keymap.
    void ReadPending();
    // False when the connection is broken.
    bool ReadAndDispatch();
    void OnSeat(wl_seat* seat);
    void OnCapabilities(uint32_t capabilities);
    void OnKeymap(uint32_t format, int fd, uint32_t size);

    static const wl_registry_listener kRegistryListener;
    static const wl_seat_listener kSeatListener;
    static const wl_keyboard_listener kKeyboardListener;

    wl_display* m_display = nullptr;
    wl_seat* m_seat = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_us = nullptr;
    xkb_keymap* m_keymap = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace cravel

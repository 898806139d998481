#include "WaylandKeymap.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cstring>

#include "PhysicalKeyCode.h"

namespace cravel {

namespace {

// The seat and keyboard versions whose events the listeners below answer.
constexpr uint32_t kSeatVersion = 5;

}  // namespace

const wl_registry_listener WaylandKeymap::kRegistryListener{
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        auto* self = static_cast<WaylandKeymap*>(data);
        if (self->m_seat == nullptr && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->OnSeat(static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion))));
    },
    [](void*, wl_registry*, uint32_t) {},
};

const wl_seat_listener WaylandKeymap::kSeatListener{
    [](void* data, wl_seat*, uint32_t capabilities) {
        static_cast<WaylandKeymap*>(data)->OnCapabilities(capabilities);
    },
    [](void*, wl_seat*, const char*) {},
};

// Only the keymap matters here; the keys themselves reach Qt's own connection.
const wl_keyboard_listener WaylandKeymap::kKeyboardListener{
    [](void* data, wl_keyboard*, uint32_t format, int fd, uint32_t size) {
        static_cast<WaylandKeymap*>(data)->OnKeymap(format, fd, size);
    },
    [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, int32_t, int32_t) {},
};

std::unique_ptr<WaylandKeymap> WaylandKeymap::Connect() {
    std::unique_ptr<WaylandKeymap> self(new WaylandKeymap);
    self->m_context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (self->m_context == nullptr) return nullptr;
    const xkb_rule_names us{"evdev", "pc105", "us", "", nullptr};
    self->m_us = xkb_keymap_new_from_names(self->m_context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (self->m_us == nullptr) return nullptr;
    self->m_display = wl_display_connect(nullptr);
    if (self->m_display == nullptr) return nullptr;
    wl_registry* registry = wl_display_get_registry(self->m_display);
    wl_registry_add_listener(registry, &kRegistryListener, self.get());
    // the seat, then its capabilities and the keyboard's first keymap
    wl_display_roundtrip(self->m_display);
    wl_registry_destroy(registry);
    if (self->m_seat == nullptr) return nullptr;
    wl_display_roundtrip(self->m_display);
    wl_display_roundtrip(self->m_display);

    self->m_notifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(self->m_display), QSocketNotifier::Read);
    QObject::connect(self->m_notifier.get(), &QSocketNotifier::activated,
                     [keymap = self.get()] { keymap->ReadPending(); });
    return self;
}

WaylandKeymap::~WaylandKeymap() {
    m_notifier.reset();
    if (m_keyboard != nullptr) wl_keyboard_destroy(m_keyboard);
    if (m_seat != nullptr) wl_seat_destroy(m_seat);
    if (m_display != nullptr) wl_display_disconnect(m_display);
    xkb_keymap_unref(m_keymap);
    xkb_keymap_unref(m_us);
    xkb_context_unref(m_context);
}

uint8_t WaylandKeymap::VirtualKeyOf(uint32_t keycode) {
    // the compositor sends a new keymap to every client before the key that needs
    // it, so it has arrived by the time Qt reports the key
    ReadPending();
    return m_keymap != nullptr ? VirtualKeyInKeymap(m_keymap, keycode, m_us)
                               : VirtualKeyFromXkbKeycode(keycode);
}

void WaylandKeymap::ReadPending() {
    if (ReadAndDispatch()) return;
    // the compositor is gone or broke the connection: the key codes alone name the keys
    m_notifier->setEnabled(false);
    xkb_keymap_unref(m_keymap);
    m_keymap = nullptr;
}

bool WaylandKeymap::ReadAndDispatch() {
    if (wl_display_get_error(m_display) != 0) return false;
    while (wl_display_prepare_read(m_display) != 0)
        if (wl_display_dispatch_pending(m_display) == -1) return false;
    pollfd readable{wl_display_get_fd(m_display), POLLIN, 0};
    if (poll(&readable, 1, 0) > 0) {
        if (wl_display_read_events(m_display) == -1) return false;
    } else {
        wl_display_cancel_read(m_display);
    }
    if (wl_display_dispatch_pending(m_display) == -1) return false;
    wl_display_flush(m_display);
    return true;
}

void WaylandKeymap::OnSeat(wl_seat* seat) {
    m_seat = seat;
    wl_seat_add_listener(m_seat, &kSeatListener, this);
}

// A virtual keyboard's seat may lose its keyboard when the tool ends and gain
// one with the next.
void WaylandKeymap::OnCapabilities(uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (keyboard && m_keyboard == nullptr) {
        m_keyboard = wl_seat_get_keyboard(m_seat);
        wl_keyboard_add_listener(m_keyboard, &kKeyboardListener, this);
    } else if (!keyboard && m_keyboard != nullptr) {
        if (wl_keyboard_get_version(m_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(m_keyboard);
        else
            wl_keyboard_destroy(m_keyboard);
        m_keyboard = nullptr;
    }
}

void WaylandKeymap::OnKeymap(uint32_t format, int fd, uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            // the text ends with a NUL inside `size`
            const auto* chars = static_cast<const char*>(text);
            xkb_keymap* keymap =
                xkb_keymap_new_from_buffer(m_context, chars, strnlen(chars, size), XKB_KEYMAP_FORMAT_TEXT_V1,
                                           XKB_KEYMAP_COMPILE_NO_FLAGS);
            munmap(text, size);
            // a keymap xkbcommon cannot read leaves the key codes alone to name the keys
            xkb_keymap_unref(m_keymap);
            m_keymap = keymap;
        }
    }
    close(fd);
}

}  // namespace cravel

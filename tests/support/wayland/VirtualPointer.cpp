// Gives a wlroots compositor's seat a pointer device until the program is ended.
// A compositor without input devices (sway on its headless backend) offers its
// windows no pointer at all, so the compositor's own cursor commands
// (swaymsg seat - cursor ...) would reach nobody; with this device present they
// arrive at the window under the cursor as ordinary pointer events.
//
//   virtual-pointer        (WAYLAND_DISPLAY names the compositor; prints "ready")
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "virtual-pointer-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
};

void announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void withdraw(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener{announce, withdraw};

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "virtual-pointer: no Wayland display to connect to\n");
        return 1;
    }
    Globals globals;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.pointers == nullptr || globals.seat == nullptr) {
        std::fprintf(stderr, "virtual-pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    if (wl_display_roundtrip(display) == -1) {
        std::fprintf(stderr, "virtual-pointer: the compositor refused the pointer\n");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    while (wl_display_dispatch(display) != -1) {
    }
    return 0;
}

// The focus under a Wayland compositor built on wlroots (sway, Hyprland,
// labwc, river, Wayfire), through its foreign-toplevel management: the list
// of toplevel windows, their app_id and which one is "activated". Each
// window's changes count once its "done" event came.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "FocusProblem.h"
#include "FocusSource.h"

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace orvane {

class WaylandFocusSource : public FocusSource {
public:
    // Connects to `display` (WAYLAND_DISPLAY when empty) and binds the
    // compositor's toplevel manager; none with `problem` saying what is missing.
    static std::unique_ptr<WaylandFocusSource> Open(const std::string& display, FocusProblem& problem);
    ~WaylandFocusSource() override;

    WaylandFocusSource(const WaylandFocusSource&) = delete;
    WaylandFocusSource& operator=(const WaylandFocusSource&) = delete;

    int Fd() const override;
    FocusDrain Drain() override;
    const FocusIds& Focused() const override { return m_focused; }
    const char* Kind() const override { return "Wayland"; }

    // The compositor's event handlers (C callbacks) reach the source through these.
    struct Toplevel {
        WaylandFocusSource* source;
        zwlr_foreign_toplevel_handle_v1* handle;
        std::string appId, pendingAppId;
        bool activated = false, pendingActivated = false;
    };
    void SetManager(zwlr_foreign_toplevel_manager_v1* manager);
    void Add(zwlr_foreign_toplevel_handle_v1* handle);
    void Done(Toplevel& toplevel);
    void Closed(Toplevel& toplevel);
    void Finished() { m_finished = true; }

private:
    explicit WaylandFocusSource(wl_display* display);
    void UpdateFocused();

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    std::list<Toplevel> m_toplevels;
    Toplevel* m_active = nullptr;
    bool m_finished = false;
    FocusIds m_focused;
};

}  // namespace orvane

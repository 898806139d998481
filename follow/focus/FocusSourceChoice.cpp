#include "FocusSourceChoice.h"

#include <systemd/sd-bus.h>

#include <cstdlib>

#include "GnomeShellExtension.h"
#include "WaylandFocusSource.h"
#include "X11FocusSource.h"

namespace orvane {

namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

std::unique_ptr<FocusSource> OpenFocusSource(std::string& error) {
    if (!IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY")) {
        error = "no desktop session to follow: neither WAYLAND_DISPLAY nor DISPLAY is set";
        return nullptr;
    }
    // GNOME Shell on Wayland shows its native windows' focus through our
    // extension only; on X11 its _NET_ACTIVE_WINDOW shows every window
    if (sd_bus* bus = nullptr; IsSet("WAYLAND_DISPLAY") && sd_bus_open_user(&bus) >= 0) {
        const std::string problem = GnomeShellRuns(bus) ? GnomeShellExtensionProblem(bus) : "";
        sd_bus_flush_close_unref(bus);
        if (!problem.empty()) {
            error = problem;
            return nullptr;
        }
    }
    std::string why;
    if (IsSet("WAYLAND_DISPLAY")) {
        if (auto source = WaylandFocusSource::Open({}, why)) return source;
        error = why;
    }
    if (IsSet("DISPLAY")) {
        if (auto source = X11FocusSource::Open({}, why)) return source;
        error += (error.empty() ? "" : "; ") + why;
    }
    error = "cannot see which application has the focus: " + error;
    return nullptr;
}

}  // namespace orvane

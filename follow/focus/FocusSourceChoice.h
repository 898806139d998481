// Which focus source the desktop session offers.
#pragma once

#include <memory>
#include <string>

#include "FocusSource.h"

namespace orvane {

// A Wayland display (WAYLAND_DISPLAY) whose compositor offers foreign-toplevel
// management, else the X display (DISPLAY) with an EWMH window manager, which
// also shows XWayland's windows under other Wayland desktops. None when
// neither fits, with `error` naming what the desktop lacks. None either under
// GNOME Shell on Wayland while it does not run the extension orvane2@orvane.org,
// with `error` saying how to enable it.
std::unique_ptr<FocusSource> OpenFocusSource(std::string& error);

}  // namespace orvane

// Which focus source the desktop session offers.
#pragma once

#include <memory>
#include <string>

#include "FocusSource.h"

namespace orvane {

// A Wayland display (WAYLAND_DISPLAY) whose compositor offers foreign-toplevel
// management, else the X display (DISPLAY) with an EWMH window manager, which
// also shows XWayland's windows under other Wayland desktops. None when
// neither fits, with `error` naming what the desktop lacks.
std::unique_ptr<FocusSource> OpenFocusSource(std::string& error);

}  // namespace orvane

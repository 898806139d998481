// The manager's own windows, which following the focus leaves alone: clicking
// into the manager to edit a profile must not switch the mouse away from it.
#pragma once

#include "FocusSource.h"

namespace orvane {

// True when `ids` are those the desktop shows for the Orvane2 manager: its
// WM_CLASS on X11 ("Orvane2", "Orvane2") and its Wayland app_id ("Orvane2",
// or "org.orvane.Orvane2", the name of its menu entry), in any letter case.
bool IsManagerWindow(const FocusIds& ids);

}  // namespace orvane

// What application has the keyboard focus on the desktop, seen through one
// desktop technology (an X display, a Wayland compositor). The owner waits on
// Fd() with poll() and calls Drain() when it is readable; nothing else wakes
// it, so with the focus staying put the owner sleeps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FocusProblem.h"

namespace orvane {

// The ids of one application: an X11 window's WM_CLASS instance and class, a
// Wayland window's app_id, or a Steam app's id ("steam_app_570") before them.
// Empty when no window has the focus or it has no id.
using FocusIds = std::vector<std::string>;

enum class FocusDrain {
    Unchanged,     // events came, but the same application has the focus
    Changed,       // another application (or none) has the focus
    Disconnected,  // the display went away; Focused() stays as it was
    Refused        // the desktop will not show the focus any more: Refusal() says why
};

class FocusSource {
public:
    virtual ~FocusSource() = default;

    // The connection to wait on for input; owned by the source.
    virtual int Fd() const = 0;
    // Handles every pending event without blocking.
    virtual FocusDrain Drain() = 0;
    // The application in focus after the last Drain() (or since opening).
    virtual const FocusIds& Focused() const = 0;
    // "X11", "Wayland" or "gamescope", for messages.
    virtual const char* Kind() const = 0;
    // The process of the window in focus, where the desktop tells it.
    virtual std::optional<int> FocusedProcess() const { return std::nullopt; }
    // The source inside the window in focus that saw Focused() (a nested
    // gamescope's), for messages; none when Focused() is the window's own.
    virtual const char* Inside() const { return nullptr; }
    // Why Drain() said Refused.
    virtual FocusProblem Refusal() const { return {}; }
};

}  // namespace orvane

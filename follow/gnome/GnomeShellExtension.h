// Whether GNOME Shell runs the extension that tells the follower which
// application has the focus. The shell has no other way to show it, and it
// loads extensions only as it starts: one enabled later runs from the next
// login on.
#pragma once

#include "FocusProblem.h"

struct sd_bus;

namespace orvane {

inline constexpr char kGnomeShellExtensionUuid[] = "orvane2@orvane.org";

// Asks GNOME Shell on `bus` (org.gnome.Shell.Extensions). An empty text when
// the shell runs the extension; else what stands in the way, with how to mend
// it when the user can.
FocusProblem GnomeShellExtensionProblem(sd_bus* bus);

}  // namespace orvane

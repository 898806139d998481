// The tray's tooltip: the profile, and when the follower chose it, the
// application and the rule ("steam_app_730 — rule steam_app_* — profile 2");
// without a follower, why it could not start: what the desktop lacks in the
// user's language where the follower named it, else its own words.
#pragma once

#include <QString>

#include "TrayState.h"
#include "TrayTexts.h"

namespace orvane {

// Ids and patterns come from other programs: control characters are shown
// escaped (\x1B), angle brackets as ‹ and ›, and overlong ones cut.
QString TrayToolTip(const TrayState& state, const TrayTexts& texts);

}  // namespace orvane

// orvanectl focused: the application in focus as following the focus sees it,
// so that a user can click into a game and learn what to write in a rule.
#pragma once

#include <ostream>

namespace orvane {

// Waits `waitSeconds`, then prints the ids of the application in focus on one
// line. Returns 0; CtlSession::kNoFocusSource with the reason on `err` when
// the desktop offers no way to see the focus; 1 when its display went away.
int ShowFocused(int waitSeconds, std::ostream& out, std::ostream& err);

}  // namespace orvane

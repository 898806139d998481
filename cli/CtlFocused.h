// orvanectl focused: the application in focus as following the focus sees it,
// so that a user can click into a game and learn what to write in a rule.
#pragma once

#include <filesystem>
#include <ostream>

namespace orvane {

// Waits `waitSeconds`, then prints the ids of the application in focus on one
// line, and names the source that saw them on `err`. Where the desktop's
// plug-in in `programFolder` reports over the session bus, a follower running
// there is asked what it was told; without one the plug-in is loaded for the
// wait. Returns 0; CtlSession::kNoFocusSource with the reason on `err` when
// the desktop offers no way to see the focus; 1 when its display went away.
int ShowFocused(int waitSeconds, const std::filesystem::path& programFolder, std::ostream& out,
                std::ostream& err);

}  // namespace orvane

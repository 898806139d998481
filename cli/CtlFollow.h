// orvanectl follow: the mouse's profile follows the application in focus, by
// the rules of Follow.ini in the data folder, until SIGTERM or SIGINT.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "HidEntryPoints.h"

namespace orvane {

class DeviceRecord;

// The exit status: 0 after a signal; CtlSession::kNoFocusSource when the desktop
// offers no focus source (the message names what it lacks); 1 when its display
// went away.
int RunFollowCommand(DeviceRecord& record, const HidEntryPoints& hid, const std::filesystem::path& dataFolder,
                     std::ostream& out, std::ostream& err);

}  // namespace orvane

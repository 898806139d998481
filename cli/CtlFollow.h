// orvanectl follow: the mouse's profile follows the application in focus, by
// the rules of Follow.ini in the data folder, until SIGTERM or SIGINT.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "HidEntryPoints.h"
#include "OrvaneRecords.h"

namespace orvane {

class DeviceRecord;

// Serves the follower's object on the session bus (one follower per session)
// and loads the desktop's plug-in from `programFolder` where it has one. Its
// clients' menus get the library of `dataFolder` and the texts of the string
// files in `stringFolder` (relative to the current directory) read through
// the store's `createXml`.
// The exit status: 0 after a signal; 1 when another follower runs (named);
// CtlSession::kNoFocusSource when the desktop offers no focus source (the
// message names what it lacks, after the lack's word in brackets: FocusProblem);
// 1 when its display or the bus went away.
int RunFollowCommand(DeviceRecord& record, const HidEntryPoints& hid,
                     const std::filesystem::path& programFolder, const std::filesystem::path& dataFolder,
                     CreateXmlFn createXml, const std::filesystem::path& stringFolder, std::ostream& out,
                     std::ostream& err);

}  // namespace orvane

// The application in focus as following the focus sees it, read once: for
// orvanectl focused and the manager's Pick application alike, so both see
// what a rule will be matched against.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "FocusSource.h"

namespace orvane {

struct FocusReading {
    enum class Outcome {
        Seen,      // `ids` hold what has the focus (empty: no window, or one without an id)
        NoSource,  // the desktop offers no way to see the focus; `error` says what it lacks
        Failed     // the display, the bus or the desktop's plug-in failed; `error` says how
    };
    Outcome outcome = Outcome::Failed;
    FocusIds ids;
    std::string seenThrough;  // the source that saw them, for messages
    std::string error;
    // `ids` are of the app gamescope shows rather than of the window with the
    // input focus: Steam's overlay over a game leaves the game's ids
    bool onScreen = false;
};

// Waits `wait` for the focus to settle, then reads it. Where the desktop's
// plug-in in `programFolder` reports over the session bus, a follower running
// there is asked what it was told; without one the plug-in is loaded for the
// wait, which then lasts until its first report (a few seconds at most).
// `complain` hears problems met on the way.
FocusReading ReadFocusedApplication(std::chrono::seconds wait, const std::filesystem::path& programFolder,
                                    const std::function<void(const std::string&)>& complain);

}  // namespace orvane

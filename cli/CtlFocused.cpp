/*
 * Takes one reading of the focused application and prints its ids. The ids go to `out`, while
 * problems and remarks on the source go to `err`, so the result can be captured alone.
 */
#include "CtlFocused.h"

#include "CtlSession.h"
#include "FocusedApplication.h"
#include "ManagerWindow.h"
#include "PrintableText.h"

namespace orvane {

int ShowFocused(int waitSeconds, const std::filesystem::path& programFolder, std::ostream& out,
                std::ostream& err) {
    const FocusReading reading = ReadFocusedApplication(
        std::chrono::seconds(waitSeconds), programFolder,
        [&err](const std::string& problem) { err << "orvanectl: " << problem << "\n"; });
    // Only a missing focus source gets its own status; other unsuccessful readings end as kFailed.
    if (reading.outcome != FocusReading::Outcome::Seen) {
        err << "orvanectl: " << reading.error << "\n";
        return reading.outcome == FocusReading::Outcome::NoSource ? CtlSession::kNoFocusSource
                                                                  : CtlSession::kFailed;
    }
    err << "orvanectl: seen through " << reading.seenThrough << "\n";
    if (reading.onScreen)
        err << "orvanectl: that is the app on screen, so Steam's overlay over a game keeps the game's "
               "profile\n";
    const FocusIds& ids = reading.ids;
    // An empty list is a valid reading, so it ends with kOk.
    if (ids.empty()) {
        out << "no application in focus (no window, or one without an id)\n";
        return CtlSession::kOk;
    }
    // The ids share one line, separated by single spaces.
    for (size_t i = 0; i < ids.size(); ++i) out << (i ? " " : "") << Printable(ids[i]);
    if (IsManagerWindow(ids)) out << "  (the Orvane2 manager, which following the focus leaves alone)";
    out << "\n";
    return CtlSession::kOk;
}

}  // namespace orvane

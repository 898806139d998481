#include "CtlFocused.h"

#include <poll.h>

#include <chrono>

#include "CtlSession.h"
#include "FocusSourceChoice.h"
#include "ManagerWindow.h"
#include "PrintableText.h"

namespace orvane {

int ShowFocused(int waitSeconds, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto source = OpenFocusSource(error);
    if (!source) {
        err << "orvanectl: " << error << "\n";
        return CtlSession::kNoFocusSource;
    }
    // the events are taken as they come, so a busy desktop does not fill the connection
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    for (;;) {
        if (source->Drain() == FocusDrain::Disconnected) {
            err << "orvanectl: the " << source->Kind() << " display went away\n";
            return 1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{source->Fd(), POLLIN, 0};
        poll(&readable, 1, int(left.count()));
    }
    const FocusIds& ids = source->Focused();
    if (ids.empty()) {
        out << "no application in focus (no window, or one without an id)\n";
        return 0;
    }
    for (size_t i = 0; i < ids.size(); ++i) out << (i ? " " : "") << Printable(ids[i]);
    if (IsManagerWindow(ids)) out << "  (the Orvane2 manager, which following the focus leaves alone)";
    out << "\n";
    return 0;
}

}  // namespace orvane

/*
 * Opens the focus source only when the shell reports its extension running; an empty problem text
 * is what marks success.
 */
#include "GnomeFocusSource.h"

#include "GnomeShellExtension.h"
#include "SessionBus.h"

namespace orvane {

std::unique_ptr<GnomeFocusSource> GnomeFocusSource::Open(SessionBus& bus, FocusReports& reports,
                                                         FocusProblem& problem) {
    problem = GnomeShellExtensionProblem(bus.Get());
    if (!problem.text.empty()) return nullptr;
    return std::unique_ptr<GnomeFocusSource>(new GnomeFocusSource(reports));
}

}  // namespace orvane

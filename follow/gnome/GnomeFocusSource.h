// The focus under GNOME Shell: the extension orvane2@orvane.org reports each
// change of the focus window to the follower's object on the session bus,
// which hands it to the FocusReports this source reads. The shell offers no
// other way to see native Wayland windows.
#pragma once

#include <memory>
#include <string>

#include "FocusProblem.h"
#include "FocusReports.h"
#include "FocusSource.h"

namespace orvane {

class SessionBus;

class GnomeFocusSource : public FocusSource {
public:
    // A source when GNOME Shell runs the extension; none with `problem` saying
    // how to enable it.
    static std::unique_ptr<GnomeFocusSource> Open(SessionBus& bus, FocusReports& reports,
                                                  FocusProblem& problem);

    int Fd() const override { return m_reports.Fd(); }
    FocusDrain Drain() override { return m_reports.Drain(); }
    const FocusIds& Focused() const override { return m_reports.Focused(); }
    const char* Kind() const override { return "GNOME Shell"; }

private:
    explicit GnomeFocusSource(FocusReports& reports) : m_reports(reports) {}

    FocusReports& m_reports;
};

}  // namespace orvane

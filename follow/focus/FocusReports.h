// The focus as a desktop's plug-in (a KWin script, a GNOME Shell extension)
// reports it over the session bus: the bus face hands each accepted report to
// Report(), and the focus source built on it wakes the follower through Fd(),
// as the other sources' connections do.
#pragma once

#include "FocusSource.h"

namespace orvane {

class FocusReports {
public:
    FocusReports();
    ~FocusReports();
    FocusReports(const FocusReports&) = delete;
    FocusReports& operator=(const FocusReports&) = delete;

    // The ids of the application that now has the focus (none for no window).
    void Report(FocusIds ids);

    // Readable after a Report() until the next Drain().
    int Fd() const { return m_wake; }
    // Whether the reports since the last Drain() changed Focused().
    FocusDrain Drain();
    const FocusIds& Focused() const { return m_focused; }
    // Whether any report came yet.
    bool Heard() const { return m_heard; }

private:
    int m_wake;  // an eventfd
    FocusIds m_reported;
    FocusIds m_focused;
    bool m_heard = false;
};

}  // namespace orvane

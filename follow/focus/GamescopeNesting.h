// A gamescope started on a desktop (`gamescope -- game`) is one window there,
// "gamescope", whatever game runs inside it. While that window has the focus,
// this source looks inside: it follows the focus on the nested gamescope's own
// Xwayland (NestedGamescopeDisplay, of the window's process, or of the one
// gamescope running where the desktop does not tell the process) and gives its
// app's ids, so the game's rule applies; elsewhere it gives the desktop source's ids as they are. Both
// connections wake the owner through one epoll descriptor.
#pragma once

#include <memory>

#include "FocusSource.h"

namespace orvane {

class GamescopeFocusSource;

class GamescopeNesting : public FocusSource {
public:
    explicit GamescopeNesting(std::unique_ptr<FocusSource> desktop);
    ~GamescopeNesting() override;

    GamescopeNesting(const GamescopeNesting&) = delete;
    GamescopeNesting& operator=(const GamescopeNesting&) = delete;

    int Fd() const override { return m_wake; }
    FocusDrain Drain() override;
    FocusProblem Refusal() const override { return m_desktop->Refusal(); }
    // The nested gamescope's app while one is seen; its window "gamescope"
    // while it shows none.
    const FocusIds& Focused() const override;
    const char* Kind() const override { return m_desktop->Kind(); }
    std::optional<int> FocusedProcess() const override { return m_desktop->FocusedProcess(); }
    const char* Inside() const override;

private:
    // Opens or closes the nested gamescope's source as the desktop's focus
    // demands; `retryDue` when the wait for a nested display that was not
    // there yet is over.
    void LookInside(bool retryDue);
    void CloseInside();
    // While gamescope's window has the focus and its display is not seen yet
    // (its game not started, its Xwayland not up), it is looked for again each second.
    void Retry(bool on);

    std::unique_ptr<FocusSource> m_desktop;
    std::unique_ptr<GamescopeFocusSource> m_inside;
    bool m_looked = false;             // into the gamescope window that has the focus
    std::optional<int> m_toldProcess;  // that window's process, where the desktop told it
    int m_wake;                        // an epoll over the sources' descriptors and m_retry
    int m_retry;                       // a timerfd
    bool m_retrying = false;
};

}  // namespace orvane

// GNOME Shell for the follower's benchmark, as bench/gnome-session.sh starts
// it: headless, with the extension orvane2@orvane.org, and the test extension
// whose Activate focuses a window and says when the shell's focus moved. The
// windows are the session script's (GTK windows with the applications' ids).
#pragma once

#include <memory>

#include "BenchDesktop.h"
#include "SessionBus.h"

namespace orvane::bench {

class GnomeDesktop : public BenchDesktop {
public:
    bool Open(const std::vector<std::string>& ids, std::string& error) override;
    std::optional<Activation> Activate(int application) override;

private:
    // The test extension's Activate: when the focus moved to the window named `id`.
    std::optional<Clock::time_point> ActivateNamed(const std::string& id);

    std::unique_ptr<SessionBus> m_bus;
    std::vector<std::string> m_ids;
};

}  // namespace orvane::bench

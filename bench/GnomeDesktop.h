// GNOME Shell as the follower's GNOME benchmark finds it: headless on the
// benchmark's session bus with the extension orvane2@orvane.org and the windows
// already open (bench/gnome-session.sh starts them). The focus is moved by the
// test extension, which says when the shell's focus window changed: the moment
// the extension reports it. It also tells what the top-bar indicator shows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "SessionBus.h"

namespace orvane::bench {

class GnomeDesktop {
public:
    using Clock = std::chrono::steady_clock;

    // When a focus change was asked for and when the shell's focus moved.
    struct Activation {
        Clock::time_point requested;
        Clock::time_point moved;
    };

    // Connects to the session bus and finds the test extension there.
    bool Open(std::string& error);
    // Gives the focus to the window whose WM_CLASS instance (app_id) is `id`.
    std::optional<Activation> Activate(const std::string& id);
    // The text of orvane2@orvane.org's top-bar indicator, none while it is not
    // in the top bar.
    std::optional<std::string> IndicatorText();
    // The shell's process, 0 when the bus cannot say.
    pid_t ShellProcess() const;

private:
    std::unique_ptr<SessionBus> m_bus;
};

}  // namespace orvane::bench

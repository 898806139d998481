// A desktop of the follower's benchmark: a window of our own for each
// application the rules name, and the focus moved between them as a user's
// click or a pager would move it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orvane::bench {

class BenchDesktop {
public:
    using Clock = std::chrono::steady_clock;

    // When a focus change was asked for and when the desktop had made it.
    struct Activation {
        Clock::time_point requested;
        Clock::time_point published;
    };

    virtual ~BenchDesktop() = default;
    // Connects, with a window for each application id of `ids`; the last one has the focus then.
    virtual bool Open(const std::vector<std::string>& ids, std::string& error) = 0;
    // Moves the focus to the window of ids[application].
    virtual std::optional<Activation> Activate(int application) = 0;
    // What the follower's environment must not inherit from the benchmark's.
    virtual void PrepareFollowerEnvironment() {}
};

}  // namespace orvane::bench

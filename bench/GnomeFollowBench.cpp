// The follower under GNOME Shell (headless, through bench/gnome-session.sh),
// its focus reported by the extension orvane2@orvane.org over the session bus.
// FollowGnomeSwitchLatency: from the shell's change of its focus window (its
// notify::focus-window, on which the extension reports) to the
// SetActiveProfile report's arrival at the mouse; the settle time is part of
// it, the counters give what the follower adds to it (target: at most 10 ms)
// and how long the shell took from our request to that change.
// FollowGnomeIdleCpu: the follower's CPU time and context switches over a
// minute without focus changes (target: none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "FollowFigures.h"
#include "FollowerProcess.h"
#include "GnomeDesktop.h"

using namespace orvane::bench;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr int kFocusChanges = 40;
// bench/gnome-session.sh opens these windows (GTK takes only dotted ids), the second one last
const std::string kApplications[2] = {"org.orvane.BenchTwo", "org.orvane.BenchThree"};
constexpr int kProfiles[2] = {2, 3};

// The follower and the shell, up to the follower's first switch.
struct Session {
    FollowerProcess follower{"orvane-follow-gnome-bench"};
    GnomeDesktop desktop;

    bool Start(std::string& error) {
        if (!desktop.Open(error) ||
            !follower.Start({{kApplications[0], kProfiles[0]}, {kApplications[1], kProfiles[1]}}, error))
            return false;
        const auto first = follower.AwaitSwitch();
        if (!first || first->profile != kProfiles[1])
            return error = "the follower made no first switch: " + follower.Complaints(), false;
        return true;
    }
};

void FollowGnomeSwitchLatency(benchmark::State& state) {
    Session session;
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    const SwitchBench bench{[&](int application) -> std::optional<FocusChange> {
                                const auto activation = session.desktop.Activate(kApplications[application]);
                                if (!activation) return std::nullopt;
                                return FocusChange{activation->requested, activation->moved};
                            },
                            [&] { return session.follower.AwaitSwitch(); },
                            [](int application) { return kProfiles[application]; },
                            [&] { return session.follower.Complaints(); },
                            "GNOME Shell did not move the focus",
                            "shell_ms_mean"};
    MeasureSwitches(state, bench, kSettle);
}

void FollowGnomeIdleCpu(benchmark::State& state) {
    Session session;
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    MeasureIdleCpu(state, session.follower.Pid());
}

BENCHMARK(FollowGnomeSwitchLatency)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFocusChanges);
BENCHMARK(FollowGnomeIdleCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

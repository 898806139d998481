// The follower under KDE Plasma's KWin (headless, through bench/kwin-bench.sh),
// its focus reported by its KWin script over the session bus.
// FollowKWinSwitchLatency: from KWin's report of an activation passing the bus
// to the SetActiveProfile report's arrival at the mouse; the settle time is
// part of it, the counters give what the follower adds to it (target: at most
// 10 ms) and how long KWin took from our request to its report.
// FollowKWinIdleCpu: the follower's CPU time and context switches over a
// minute without focus changes (target: none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "FollowFigures.h"
#include "FollowerProcess.h"
#include "KWinDesktop.h"

using namespace orvane::bench;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr int kFocusChanges = 40;
constexpr auto kActivationTimeout = std::chrono::seconds(2);
// bench/kwin-bench.sh opens these windows, the second one last
const std::string kApplications[2] = {"orvane-bench-two", "orvane-bench-three"};
constexpr int kProfiles[2] = {2, 3};

// The follower and KWin, up to the follower's first switch.
struct Session {
    FollowerProcess follower{"orvane-follow-kwin-bench"};
    KWinDesktop desktop;

    bool Start(std::string& error) {
        if (!follower.Start({{kApplications[0], kProfiles[0]}, {kApplications[1], kProfiles[1]}}, error) ||
            !desktop.Open(follower.Folder(), error))
            return false;
        const auto first = follower.AwaitSwitch();
        if (!first || first->profile != kProfiles[1])
            return error = "the follower made no first switch: " + follower.Complaints(), false;
        return true;
    }
};

void FollowKWinSwitchLatency(benchmark::State& state) {
    Session session;
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    const SwitchBench bench{[&](int application) -> std::optional<FocusChange> {
                                const auto activation =
                                    session.desktop.Activate(kApplications[application], kActivationTimeout);
                                if (!activation) return std::nullopt;
                                return FocusChange{activation->requested, activation->reported};
                            },
                            [&] { return session.follower.AwaitSwitch(); },
                            [](int application) { return kProfiles[application]; },
                            [&] { return session.follower.Complaints(); },
                            "KWin did not report the focus change",
                            "kwin_ms_mean"};
    MeasureSwitches(state, bench, kSettle);
}

void FollowKWinIdleCpu(benchmark::State& state) {
    Session session;
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    MeasureIdleCpu(state, session.follower.Pid());
}

BENCHMARK(FollowKWinSwitchLatency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFocusChanges);
BENCHMARK(FollowKWinIdleCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The follower under KDE Plasma's KWin (headless, through bench/kwin-bench.sh),
// its focus reported by its KWin script over the session bus.
// FollowKWinSwitchLatency: from KWin's report of an activation passing the bus
// to the SetActiveProfile report's arrival at the mouse; the settle time is
// part of it, the counters give what the follower adds to it (target: at most
// 10 ms) and how long KWin took from our request to its report.
// FollowKWinIdleCpu: the follower's CPU time and context switches over a
// minute without focus changes (target: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "FollowFigures.h"
#include "FollowerProcess.h"
#include "KWinDesktop.h"

using namespace orvane::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr int kFocusChanges = 40;
constexpr auto kActivationTimeout = std::chrono::seconds(2);
// bench/kwin-bench.sh opens these windows, the second one last
const std::string kApplications[2] = {"orvane-bench-two", "orvane-bench-three"};
constexpr int kProfiles[2] = {2, 3};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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
    std::vector<double> added, reported;
    int next = 0;
    for (auto _ : state) {
        const auto activation = session.desktop.Activate(kApplications[next], kActivationTimeout);
        if (!activation) return state.SkipWithError("KWin did not report the focus change");
        const auto report = session.follower.AwaitSwitch();
        if (!report)
            return state.SkipWithError(("no report at the mouse: " + session.follower.Complaints()).c_str());
        if (report->profile != kProfiles[next])
            return state.SkipWithError(("the mouse took profile " + std::to_string(report->profile)).c_str());
        const auto total = report->arrival - activation->reported;
        state.SetIterationTime(std::chrono::duration<double>(total).count());
        added.push_back(Milliseconds(total - kSettle));
        reported.push_back(Milliseconds(activation->reported - activation->requested));
        next = 1 - next;
    }
    SetAddedCounters(state, added);
    state.counters["kwin_ms_mean"] = Mean(reported);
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

// The extension's top-bar indicator at rest under GNOME Shell (headless,
// through bench/gnome-session.sh): what it adds to the shell's process while
// nothing happens. A follower runs with rules against a virtual mouse, so the
// indicator holds its active profile, as on a desktop without the
// AppIndicator extension.
// GnomeIndicatorIdleCost: the shell's CPU time and context switches (its
// wake-ups) per idle minute with the indicator in the top bar (no
// StatusNotifier host on the bus; the mean of a minute before and one after),
// against a minute without it (a stand-in host on the bus, which would show
// the tray's item instead), and the difference, the indicator's cost (target:
// none); the follower's own per minute beside the indicator.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FollowFigures.h"
#include "FollowerProcess.h"
#include "GnomeDesktop.h"
#include "StartedProgram.h"

using namespace orvane::bench;

namespace {

constexpr auto kIdle = std::chrono::seconds(60);
// bench/gnome-session.sh opens these windows, the second one last, so it has the focus
const std::string kApplications[2] = {"org.orvane.BenchTwo", "org.orvane.BenchThree"};
constexpr int kProfiles[2] = {2, 3};

// Whether `done` comes true within ten seconds.
bool Await(const std::function<bool()>& done) {
    for (int tries = 0; tries < 100; ++tries) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// What the shell and the follower used over one idle minute.
struct IdleMinute {
    Usage shell;
    Usage follower;
};

IdleMinute MeasureIdleMinute(pid_t shell, pid_t follower) {
    const Usage shellBefore = UsageOf(shell), followerBefore = UsageOf(follower);
    std::this_thread::sleep_for(kIdle);
    const Usage shellAfter = UsageOf(shell), followerAfter = UsageOf(follower);
    return {{shellAfter.cpuMs - shellBefore.cpuMs, shellAfter.switches - shellBefore.switches},
            {followerAfter.cpuMs - followerBefore.cpuMs, followerAfter.switches - followerBefore.switches}};
}

// The mean of two minutes' figures, per minute.
struct PerMinute {
    double cpuMs;
    double switches;
};

PerMinute MeanOf(const Usage& one, const Usage& other) {
    return {(one.cpuMs + other.cpuMs) / 2, double(one.switches + other.switches) / 2};
}

void GnomeIndicatorIdleCost(benchmark::State& state) {
    GnomeDesktop desktop;
    FollowerProcess follower("orvane-indicator-gnome-bench");
    std::string error;
    if (!desktop.Open(error) ||
        !follower.Start({{kApplications[0], kProfiles[0]}, {kApplications[1], kProfiles[1]}}, error))
        return state.SkipWithError(error.c_str());
    const pid_t shell = desktop.ShellProcess();
    if (shell <= 0) return state.SkipWithError("the session bus does not say which process the shell is");
    const auto first = follower.AwaitSwitch();
    if (!first || first->profile != kProfiles[1])
        return state.SkipWithError(("the follower made no first switch: " + follower.Complaints()).c_str());
    const std::string profile = std::to_string(kProfiles[1]);
    const auto indicatorShown = [&] { return desktop.IndicatorText() == profile; };
    // the work of a start or of a change is not idleness: the top bar drawn
    // again, and the script engine's garbage collections, which go on for
    // some twenty seconds after it
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::seconds(30)); };
    if (!Await(indicatorShown))
        return state.SkipWithError(("the indicator shows " + desktop.IndicatorText().value_or("nothing") +
                                    ", not the follower's profile " + profile)
                                       .c_str());
    settle();
    for (auto _ : state) {
        // the minute without the indicator between two with it, so that the
        // shell's own calming down after its start counts on both sides alike
        const IdleMinute shownBefore = MeasureIdleMinute(shell, follower.Pid());
        std::optional<StartedProgram> host;
        host.emplace(std::vector<std::string>{"gjs", ORVANE_STAND_IN_HOST});
        if (!Await([&] { return !desktop.IndicatorText(); }))
            return state.SkipWithError("the indicator stayed in the top bar beside a StatusNotifier host");
        settle();
        const IdleMinute hidden = MeasureIdleMinute(shell, follower.Pid());
        if (host->Ended()) return state.SkipWithError("the stand-in StatusNotifier host ended");
        host.reset();
        if (!Await(indicatorShown)) return state.SkipWithError("the indicator did not come back after the host");
        settle();
        const IdleMinute shownAfter = MeasureIdleMinute(shell, follower.Pid());
        state.SetIterationTime(std::chrono::duration<double>(3 * kIdle).count());

        const PerMinute shown = MeanOf(shownBefore.shell, shownAfter.shell);
        const PerMinute followerShown = MeanOf(shownBefore.follower, shownAfter.follower);
        state.counters["shown_cpu_ms"] = shown.cpuMs;
        state.counters["shown_context_switches"] = shown.switches;
        state.counters["hidden_cpu_ms"] = hidden.shell.cpuMs;
        state.counters["hidden_context_switches"] = double(hidden.shell.switches);
        state.counters["added_cpu_ms"] = shown.cpuMs - hidden.shell.cpuMs;
        state.counters["added_context_switches"] = shown.switches - double(hidden.shell.switches);
        state.counters["follower_cpu_ms"] = followerShown.cpuMs;
        state.counters["follower_context_switches"] = followerShown.switches;
    }
}

BENCHMARK(GnomeIndicatorIdleCost)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

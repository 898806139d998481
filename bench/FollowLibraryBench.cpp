// The follower with library profiles on an X desktop (FollowerSession): from
// the window manager's change of _NET_ACTIVE_WINDOW to the SetActiveProfile
// report that selects the library slot, beyond the settle time.
// FollowLibraryWrite: one library slot, so every focus change writes the
// other profile's pages; the time beyond the settle time set against the
// protocol's pauses for those pages (ratio_mean: the goal is 1.03 at most).
// FollowLibraryHeld: two library slots, so after the first two changes each
// window finds its profile in a slot: no page is written (pages_mean 0), and
// the counters give what the checksum questions and the selection add.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "FollowFigures.h"
#include "FollowerSession.h"

using namespace orvane::bench;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr int kFocusChanges = 20;

void MeasureLibrarySwitches(benchmark::State& state, const std::string& slots, int warmUp) {
    FollowerSession session(SessionRules{true, slots});
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    const auto milliseconds = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> added, pauses, ratios, pages;
    int next = 0;
    int changes = 0;
    for (auto _ : state) {
        const auto change = session.Activate(next);
        if (!change) return state.SkipWithError("the window manager did not move the focus");
        const auto report = session.AwaitSwitch();
        if (!report) return state.SkipWithError(("no report at the mouse: " + session.Complaints()).c_str());
        const auto total = report->arrival - change->published;
        state.SetIterationTime(std::chrono::duration<double>(total).count());
        next = 1 - next;
        if (++changes <= warmUp) continue;  // the slots are filled first
        added.push_back(milliseconds(total - kSettle));
        pauses.push_back(report->pausesMs);
        pages.push_back(report->pagesWritten);
        if (report->pausesMs > 0) ratios.push_back(milliseconds(total - kSettle) / report->pausesMs);
    }
    SetAddedCounters(state, added);
    state.counters["pauses_ms_mean"] = Mean(pauses);
    state.counters["pages_mean"] = Mean(pages);
    if (!ratios.empty()) {
        state.counters["ratio_mean"] = Mean(ratios);
        state.counters["ratio_median"] = Median(ratios);
    }
}

void FollowLibraryWrite(benchmark::State& state) { MeasureLibrarySwitches(state, "5", 0); }
void FollowLibraryHeld(benchmark::State& state) { MeasureLibrarySwitches(state, "4,5", 2); }

BENCHMARK(FollowLibraryWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFocusChanges);
BENCHMARK(FollowLibraryHeld)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFocusChanges);

}  // namespace

BENCHMARK_MAIN();

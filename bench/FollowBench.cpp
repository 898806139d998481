// The follower on an X desktop (FollowerSession).
// FollowSwitchLatency: from the window manager's change of the root's
// _NET_ACTIVE_WINDOW (the X server's stamp on its PropertyNotify) to the
// SetActiveProfile report's arrival at the mouse; the settle time is part of it,
// the counters give what the follower adds to it.
// FollowSwitchLatencyBusyDesktop: the same while another client changes a
// property of the root window every 40 ms (as a panel's clock or a window's
// progress in its title wakes the follower), which must not hold the switch back.
// FollowIdleCpu: the follower's CPU time and context switches over a minute
// without focus changes.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "FollowFigures.h"
#include "FollowerSession.h"

using namespace orvane::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr int kFocusChanges = 40;
constexpr auto kNoiseEvery = std::chrono::milliseconds(40);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Another client of the display, changing a property of the root window every
// kNoiseEvery until it is destroyed.
class RootPropertyNoise {
public:
    RootPropertyNoise() : m_thread([this] { Run(); }) {}
    ~RootPropertyNoise() {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run() {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char name[] = "_ORVANE_BENCH_NOISE";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        for (uint32_t value = 0; atom && !m_stop; ++value) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &value);
            xcb_flush(c);
            std::this_thread::sleep_for(kNoiseEvery);
        }
        std::free(atom);
        xcb_disconnect(c);
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void MeasureSwitches(benchmark::State& state, bool busyDesktop) {
    FollowerSession session;
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    const auto noise = busyDesktop ? std::make_unique<RootPropertyNoise>() : nullptr;
    std::vector<double> added, published;
    int next = 0;
    for (auto _ : state) {
        const auto activation = session.Activate(next);
        if (!activation) return state.SkipWithError("the window manager did not move the focus");
        const auto report = session.AwaitSwitch();
        if (!report) return state.SkipWithError(("no report at the mouse: " + session.Complaints()).c_str());
        if (report->profile != FollowerSession::ProfileOf(next))
            return state.SkipWithError(("the mouse took profile " + std::to_string(report->profile)).c_str());
        const auto total = report->arrival - activation->published;
        state.SetIterationTime(std::chrono::duration<double>(total).count());
        added.push_back(Milliseconds(total - kSettle));
        published.push_back(Milliseconds(activation->published - activation->requested));
        next = 1 - next;
    }
    SetAddedCounters(state, added);
    state.counters["window_manager_ms_mean"] = Mean(published);
}

void FollowSwitchLatency(benchmark::State& state) { MeasureSwitches(state, false); }
void FollowSwitchLatencyBusyDesktop(benchmark::State& state) { MeasureSwitches(state, true); }

void FollowIdleCpu(benchmark::State& state) {
    FollowerSession session;
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    MeasureIdleCpu(state, session.Pid());
}

BENCHMARK(FollowSwitchLatency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFocusChanges);
BENCHMARK(FollowSwitchLatencyBusyDesktop)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFocusChanges);
BENCHMARK(FollowIdleCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

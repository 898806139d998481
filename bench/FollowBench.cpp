// The follower on an X desktop (FollowerSession).
// FollowSwitchLatency: from the window manager's change of the root's
// _NET_ACTIVE_WINDOW (the X server's stamp on its PropertyNotify) to the
// SetActiveProfile report's arrival at the mouse; the settle time is part of it,
// the counters give what the follower adds to it.
// FollowSwitchLatencyBusyDesktop: the same while another client changes a
// property of the root window and retitles both windows every 40 ms (as a
// panel's clock or a window's progress in its title wakes the follower), which
// must not hold the switch back.
// FollowIdleCpu: the follower's CPU time and context switches over a minute
// without focus changes.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FollowFigures.h"
#include "FollowerSession.h"

using namespace orvane::bench;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr int kFocusChanges = 40;
constexpr auto kNoiseEvery = std::chrono::milliseconds(40);

// Another client of the display, changing a property of the root window and
// the titles of `windows` every kNoiseEvery until it is destroyed.
class DesktopNoise {
public:
    explicit DesktopNoise(std::vector<xcb_window_t> windows)
        : m_windows(std::move(windows)), m_thread([this] { Run(); }) {}
    ~DesktopNoise() {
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
            const std::string title = "progress " + std::to_string(value);
            for (const xcb_window_t window : m_windows)
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                    uint32_t(title.size()), title.data());
            xcb_flush(c);
            std::this_thread::sleep_for(kNoiseEvery);
        }
        std::free(atom);
        xcb_disconnect(c);
    }

    const std::vector<xcb_window_t> m_windows;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void MeasureSwitchesOnX11(benchmark::State& state, bool busyDesktop) {
    FollowerSession session;
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    const auto noise = busyDesktop
                           ? std::make_unique<DesktopNoise>(std::vector{session.Window(0), session.Window(1)})
                           : nullptr;
    const SwitchBench bench{[&](int application) -> std::optional<FocusChange> {
                                const auto activation = session.Activate(application);
                                if (!activation) return std::nullopt;
                                return FocusChange{activation->requested, activation->published};
                            },
                            [&] { return session.AwaitSwitch(); },
                            &FollowerSession::ProfileOf,
                            [&] { return session.Complaints(); },
                            "the window manager did not move the focus",
                            "window_manager_ms_mean"};
    MeasureSwitches(state, bench, kSettle);
}

void FollowSwitchLatency(benchmark::State& state) { MeasureSwitchesOnX11(state, false); }
void FollowSwitchLatencyBusyDesktop(benchmark::State& state) { MeasureSwitchesOnX11(state, true); }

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

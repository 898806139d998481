// The follower on a desktop (FollowerSession): on an X display, and in GNOME
// Shell with its extension (run under bench/gnome-session.sh; the Gnome
// benchmarks skip elsewhere).
// FollowSwitchLatency: from the window manager's change of the root's
// _NET_ACTIVE_WINDOW (the X server's stamp on its PropertyNotify) to the
// SetActiveProfile report's arrival at the mouse; the settle time is part of it,
// the counters give what the follower adds to it.
// FollowSwitchLatencyBusyDesktop: the same while another client changes a
// property of the root window every 40 ms (as a panel's clock or a window's
// progress in its title wakes the follower), which must not hold the switch back.
// FollowIdleCpu: the follower's CPU time and context switches over a minute
// without focus changes.
// GnomeFollowSwitchLatency, GnomeFollowIdleCpu: the same in GNOME Shell, timed
// from the shell's change of its focus window, which the extension reports
// over the session bus.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <thread>
#include <vector>

#include "FollowerSession.h"
#include "GnomeDesktop.h"
#include "X11Desktop.h"

namespace fs = std::filesystem;
using orvane::bench::FollowerSession;
using orvane::bench::GnomeDesktop;
using orvane::bench::X11Desktop;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr auto kIdle = std::chrono::seconds(60);
constexpr int kFocusChanges = 40;
constexpr auto kNoiseEvery = std::chrono::milliseconds(40);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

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

template <class Desktop>
void MeasureSwitches(benchmark::State& state, bool busyDesktop) {
    FollowerSession session(std::make_unique<Desktop>());
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    const auto noise = busyDesktop ? std::make_unique<RootPropertyNoise>() : nullptr;
    std::vector<double> added, published;
    int next = 0;
    for (auto _ : state) {
        const auto activation = session.Activate(next);
        if (!activation) return state.SkipWithError("the desktop did not move the focus");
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
    state.counters["added_ms_mean"] = Mean(added);
    state.counters["added_ms_median"] = Median(added);
    // below zero would mean that the start of the measure is wrong
    state.counters["added_ms_min"] = *std::min_element(added.begin(), added.end());
    state.counters["added_ms_max"] = *std::max_element(added.begin(), added.end());
    state.counters["window_manager_ms_mean"] = Mean(published);
}

void FollowSwitchLatency(benchmark::State& state) { MeasureSwitches<X11Desktop>(state, false); }
void FollowSwitchLatencyBusyDesktop(benchmark::State& state) { MeasureSwitches<X11Desktop>(state, true); }
void GnomeFollowSwitchLatency(benchmark::State& state) { MeasureSwitches<GnomeDesktop>(state, false); }

// utime + stime of every thread of `pid`, in milliseconds, and its context switches.
struct Usage {
    double cpuMs = 0;
    long switches = 0;
};

Usage UsageOf(pid_t pid) {
    Usage usage;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // the fields after the command's name, which may hold spaces, start with the state (field 3)
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::stoull(field);
        if (number == 15) stime = std::stoull(field);
    }
    usage.cpuMs = double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string entry; std::getline(status, entry);)
            if (entry.find("ctxt_switches:") != std::string::npos)
                usage.switches += std::atol(entry.c_str() + entry.find(':') + 1);
    }
    return usage;
}

template <class Desktop>
void MeasureIdleCpu(benchmark::State& state) {
    FollowerSession session(std::make_unique<Desktop>());
    std::string error;
    if (!session.Start(error)) return state.SkipWithError(error.c_str());
    // the first switch's last writes are not idleness
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (auto _ : state) {
        const Usage before = UsageOf(session.Pid());
        std::this_thread::sleep_for(kIdle);
        const Usage after = UsageOf(session.Pid());
        state.SetIterationTime(std::chrono::duration<double>(kIdle).count());
        state.counters["cpu_ms"] = after.cpuMs - before.cpuMs;
        state.counters["context_switches"] = double(after.switches - before.switches);
    }
}

void FollowIdleCpu(benchmark::State& state) { MeasureIdleCpu<X11Desktop>(state); }
void GnomeFollowIdleCpu(benchmark::State& state) { MeasureIdleCpu<GnomeDesktop>(state); }

BENCHMARK(FollowSwitchLatency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFocusChanges);
BENCHMARK(FollowSwitchLatencyBusyDesktop)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFocusChanges);
BENCHMARK(FollowIdleCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(GnomeFollowSwitchLatency)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFocusChanges);
BENCHMARK(GnomeFollowIdleCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// What the follower's benchmarks on each desktop work out the same way: the
// switches after focus changes back and forth, the middle and the mean of the
// times measured, and a process's CPU time and context switches from /proc
// while it idles.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FollowerProcess.h"

namespace orvane::bench {

double Median(std::vector<double> values);
double Mean(const std::vector<double>& values);

// The times a switch took beyond the settle time, in milliseconds, as the
// counters added_ms_mean, _median, _min and _max of `state`. A minimum below
// zero would mean that the start of the measure is wrong.
void SetAddedCounters(benchmark::State& state, const std::vector<double>& added);

// A focus change the desktop made: when it was asked, and when it made it
// (where the measure of the switch starts).
struct FocusChange {
    std::chrono::steady_clock::time_point requested;
    std::chrono::steady_clock::time_point made;
};

// One desktop as the switch measure drives it.
struct SwitchBench {
    std::function<std::optional<FocusChange>(int application)> moveFocus;  // to application 0 or 1
    std::function<std::optional<Switch>()> awaitSwitch;                    // the mouse's next report
    std::function<int(int application)> profileOf;                         // what its rule gives
    std::function<std::string()> complaints;                               // the follower's stderr
    const char* noChange;        // said when the desktop did not move the focus
    const char* desktopCounter;  // the mean of requested to made, in ms
};

// Moves the focus between the two applications once per iteration and times
// each change to the mouse's report: the added_ms counters (beyond `settle`)
// and the desktop's own time, as SetIterationTime.
void MeasureSwitches(benchmark::State& state, const SwitchBench& bench, std::chrono::milliseconds settle);

// utime + stime of every thread of a process, in milliseconds, and its context switches.
struct Usage {
    double cpuMs = 0;
    long switches = 0;
};
Usage UsageOf(pid_t pid);

// The follower `pid`'s CPU time and context switches over a minute without
// focus changes, as the counters cpu_ms and context_switches of `state`, and
// its memory at the end: resident_kib (VmRSS) and peak_resident_kib (VmHWM).
void MeasureIdleCpu(benchmark::State& state, pid_t pid);

}  // namespace orvane::bench

// What the follower's benchmarks on each desktop work out the same way: the
// middle and the mean of the times measured, and a process's CPU time and
// context switches from /proc while it idles.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/types.h>

#include <vector>

namespace orvane::bench {

double Median(std::vector<double> values);
double Mean(const std::vector<double>& values);

// The times a switch took beyond the settle time, in milliseconds, as the
// counters added_ms_mean, _median, _min and _max of `state`. A minimum below
// zero would mean that the start of the measure is wrong.
void SetAddedCounters(benchmark::State& state, const std::vector<double>& added);

// utime + stime of every thread of a process, in milliseconds, and its context switches.
struct Usage {
    double cpuMs = 0;
    long switches = 0;
};
Usage UsageOf(pid_t pid);

// The follower `pid`'s CPU time and context switches over a minute without
// focus changes, as the counters cpu_ms and context_switches of `state`.
void MeasureIdleCpu(benchmark::State& state, pid_t pid);

}  // namespace orvane::bench

/*
 * Turns what the follower did into benchmark counters, along two separate paths. The switch path
 * drives a desktop through the callbacks of a SwitchBench, one focus change per iteration, and
 * reduces the collected times to counters only after the loop. The idle path takes the difference
 * of two snapshots of a process's running totals in /proc. Both give their time through
 * SetIterationTime, which counts only for benchmarks registered with UseManualTime.
 */
#include "FollowFigures.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace orvane::bench {

// Sorts its own copy, so the caller's order stays. An even count averages the middle two: {8, 1,
// 4, 2} gives (2 + 4) / 2 = 3. Needs at least one value.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

void SetAddedCounters(benchmark::State& state, const std::vector<double>& added) {
    state.counters["added_ms_mean"] = Mean(added);
    state.counters["added_ms_median"] = Median(added);
    state.counters["added_ms_min"] = *std::min_element(added.begin(), added.end());
    state.counters["added_ms_max"] = *std::max_element(added.begin(), added.end());
}

void MeasureSwitches(benchmark::State& state, const SwitchBench& bench, std::chrono::milliseconds settle) {
    const auto milliseconds = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> added, desktop;
    int next = 0;
    for (auto _ : state) {
        const auto change = bench.moveFocus(next);
        if (!change) return state.SkipWithError(bench.noChange);
        const auto report = bench.awaitSwitch();
        if (!report) return state.SkipWithError(("no report at the mouse: " + bench.complaints()).c_str());
        if (report->profile != bench.profileOf(next))
            return state.SkipWithError(("the mouse took profile " + std::to_string(report->profile)).c_str());
        // Counted from when the desktop made the change, so its own delay stays out and goes to
        // desktopCounter instead. With a settle time of 150 ms, a report 163 ms after the change
        // gives an iteration time of 0.163 s and 13 ms added.
        const auto total = report->arrival - change->made;
        state.SetIterationTime(std::chrono::duration<double>(total).count());
        added.push_back(milliseconds(total - settle));
        desktop.push_back(milliseconds(change->made - change->requested));
        next = 1 - next;
    }
    SetAddedCounters(state, added);
    state.counters[bench.desktopCounter] = Mean(desktop);
}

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
    // utime and stime are in clock ticks: 30 + 20 ticks at 100 per second are 500 ms, so
    // differences come in steps of 10 ms there.
    usage.cpuMs = double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    // The process's stat sums the CPU time of its threads, but a status file counts the context
    // switches of one thread only, hence the walk over the tasks. The search matches both the
    // voluntary and the nonvoluntary line, and both are added.
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string entry; std::getline(status, entry);)
            if (entry.find("ctxt_switches:") != std::string::npos)
                usage.switches += std::atol(entry.c_str() + entry.find(':') + 1);
    }
    return usage;
}

void MeasureIdleCpu(benchmark::State& state, pid_t pid) {
    constexpr auto kIdle = std::chrono::seconds(60);
    // the first switch's last writes are not idleness
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (auto _ : state) {
        const Usage before = UsageOf(pid);
        std::this_thread::sleep_for(kIdle);
        const Usage after = UsageOf(pid);
        state.SetIterationTime(std::chrono::duration<double>(kIdle).count());
        state.counters["cpu_ms"] = after.cpuMs - before.cpuMs;
        state.counters["context_switches"] = double(after.switches - before.switches);
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string entry; std::getline(status, entry);) {
        if (entry.starts_with("VmRSS:")) state.counters["resident_kib"] = std::atof(entry.c_str() + 6);
        // The peak covers the process's whole life, its start included, not just the idle minute.
        // atof skips the blanks after the label and stops before the unit.
        if (entry.starts_with("VmHWM:")) state.counters["peak_resident_kib"] = std::atof(entry.c_str() + 6);
    }
}

}  // namespace orvane::bench

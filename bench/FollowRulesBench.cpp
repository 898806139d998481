// Reading a hostile Follow.ini of just under the 1 MiB the reader accepts, as
// the follower does on every change of the file: 100,000 short rules, every
// pattern given twice (each repeat is named), and long patterns (each refused
// with its message).
#include <benchmark/benchmark.h>

#include <string>

#include "FollowRules.h"

using orvane::FollowRules;

namespace {

constexpr size_t kFileBytes = (1 << 20) - 4096;

std::string RepeatedRules() {
    std::string text = "[Rules]\n";
    for (int i = 0; text.size() < kFileBytes; ++i) text += "a" + std::to_string(i % 50000) + "=1\n";
    return text;
}

std::string LongPatterns() {
    std::string text = "[Rules]\n";
    while (text.size() + 4096 < kFileBytes) text += std::string(4000, 'a') + "[b-c]*=1\n";
    return text;
}

void Read(benchmark::State& state, const std::string& text) {
    size_t messages = 0;
    for (auto _ : state) {
        messages = 0;
        const FollowRules rules =
            FollowRules::Parse(text, "Follow.ini", 5, [&](const std::string&) { ++messages; });
        benchmark::DoNotOptimize(rules.Rules().size());
    }
    state.counters["messages"] = double(messages);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void FollowRulesRepeatedPatterns(benchmark::State& state) { Read(state, RepeatedRules()); }
void FollowRulesLongPatterns(benchmark::State& state) { Read(state, LongPatterns()); }

BENCHMARK(FollowRulesRepeatedPatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(FollowRulesLongPatterns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

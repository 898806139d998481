// Applying configuration pages to the virtual mouse program in real time. The
// counter "ratio" is wall time divided by the pauses the protocol requires,
// the physical floor of any transfer; "early" counts reports the mouse saw
// before their pause had passed (must stay 0). The ...Recorded runs write every
// report to a recording (--record) as well: their time per apply beside the
// plain run's is what recording costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "HidEntryPoints.h"
#include "LineClient.h"
#include "PageTransfer.h"
#include "PreciseSleeper.h"
#include "RecordedEntryPoints.h"
#include "SharedLibrary.h"
#include "VmouseProcess.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Sums the pauses it is asked for, and how late they end, while keeping them for real.
class CountingSleeper : public Sleeper {
public:
    void Pause(int ms) override {
        requestedMs += ms;
        const auto start = std::chrono::steady_clock::now();
        m_real.Pause(ms);
        lateMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() - ms;
    }
    long long requestedMs = 0;
    double lateMs = 0;

private:
    PreciseSleeper m_real;
};

struct Rig {
    Rig() : mouse("orvane-bench") {
        const std::filesystem::path folder = ORVANE_PROGRAM_DIR;
        if (!mouse.Start(folder, {}, error)) return;
        ::setenv("TAMSEL_DEVICE", ("virtual:" + mouse.Socket().string()).c_str(), 1);
        if (!tamsel.Open(folder / "libTamsel.so", error)) return;
        hid = {tamsel.Symbol<HidReportFn>("TAMSEL_IsDeviceExist"),
               tamsel.Symbol<HidReportFn>("TAMSEL_SetReport"),
               tamsel.Symbol<HidReportFn>("TAMSEL_GetReport")};
        // the sample model's shape: 5 profiles of 10 buttons on 2 pages each
        files.images[u"__working.xml"] = PatternImage(files.model, 1);
        record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
    }
    int EarlyReports() {
        LineClient control(mouse.Socket());
        const auto reply = control.Request("counters");
        const auto at = reply ? reply->find("early=") : std::string::npos;
        return at == std::string::npos ? -1 : std::atoi(reply->c_str() + at + 6);
    }

    std::string error;
    VmouseProcess mouse;
    SharedLibrary tamsel;
    HidEntryPoints hid;
    FakePelmar::Files files;
    std::unique_ptr<DeviceRecord> record;
};

void Report(benchmark::State& state, Rig& rig, const CountingSleeper& sleeper, double wallSeconds) {
    state.counters["ratio"] = wallSeconds * 1000.0 / double(sleeper.requestedMs);
    state.counters["pause_ms_per_apply"] = double(sleeper.requestedMs) / double(state.iterations());
    // what the ratio is made of beyond the pauses: waking late from them, and the reports' round trips
    state.counters["late_ms_per_apply"] = sleeper.lateMs / double(state.iterations());
    state.counters["calls_ms_per_apply"] =
        (wallSeconds * 1000.0 - double(sleeper.requestedMs) - sleeper.lateMs) / double(state.iterations());
    state.counters["early"] = rig.EarlyReports();
}

// Times `apply` in every iteration; what `prepare` does before it and `settle`
// after it is not counted.
// Every report goes to a recording as well when `recorded`.
void MeasureApplies(benchmark::State& state, bool recorded, const std::function<void(Rig&)>& prepare,
                    const std::function<bool(Rig&, PageTransfer&)>& apply,
                    const std::function<void(Rig&)>& settle) {
    Rig rig;
    if (!rig.record || !rig.hid.Complete()) return state.SkipWithError(rig.error.c_str());
    std::unique_ptr<ReportRecording> recording;
    HidEntryPoints hid = rig.hid;
    if (recorded) {
        recording =
            ReportRecording::Create(rig.mouse.folder / "bench.rec", {0x1209, 0x0001}, "bench", rig.error);
        if (!recording) return state.SkipWithError(rig.error.c_str());
        hid = RecordThrough(rig.hid, *recording);
    }
    CountingSleeper sleeper;
    PageTransfer transfer(hid, sleeper, {});
    double wall = 0;
    for (auto _ : state) {
        prepare(rig);
        const auto start = std::chrono::steady_clock::now();
        if (!apply(rig, transfer)) return state.SkipWithError("apply failed");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        settle(rig);
    }
    Report(state, rig, sleeper, wall);
}

void OneButtonPage(benchmark::State& state, bool recorded) {
    MeasureApplies(
        state, recorded,
        [](Rig& rig) {
            // a button of the first page: 8 segments, the longest page
            ButtonHeaderOf(rig.record->Image.data(), rig.record->ButtonNum(), 0, 3)->FunExt ^= 1;
        },
        [](Rig& rig, PageTransfer& transfer) {
            return transfer.DetectChanges(*rig.record) == 1 && transfer.WriteChangedPages(*rig.record);
        },
        [](Rig& rig) {
            rig.files.images[u"__working.xml"] = rig.record->Image;
            rig.record->DiscardReferenceImage();
        });
}

void WholeConfiguration(benchmark::State& state, bool recorded) {
    MeasureApplies(
        state, recorded, [](Rig& rig) { rig.record->SetAllChangeFlags(); },
        [](Rig& rig, PageTransfer& transfer) { return transfer.WriteChangedPages(*rig.record); },
        [](Rig&) {});
}

void ApplyOneButtonPage(benchmark::State& state) { OneButtonPage(state, false); }
void ApplyOneButtonPageRecorded(benchmark::State& state) { OneButtonPage(state, true); }
void ApplyWholeConfiguration(benchmark::State& state) { WholeConfiguration(state, false); }
void ApplyWholeConfigurationRecorded(benchmark::State& state) { WholeConfiguration(state, true); }

// What one report costs to record, through entry points that answer at once
// (a call of theirs takes a few nanoseconds): the line's formatting and its
// write to the file.
int AnswerAtOnce(uint16_t, uint16_t, uint8_t*) { return 1; }

void RecordOneReport(benchmark::State& state) {
    const HidEntryPoints bare{AnswerAtOnce, AnswerAtOnce, AnswerAtOnce};
    std::string error;
    const auto file =
        std::filesystem::temp_directory_path() / ("orvane-bench-" + std::to_string(::getpid()) + ".rec");
    auto recording = ReportRecording::Create(file, {0x1209, 0x0001}, "bench", error);
    if (!recording) return state.SkipWithError(error.c_str());
    const HidEntryPoints hid = RecordThrough(bare, *recording);
    orvane::Report report{5, 7, 1, 0, 1, 0, 0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(hid.SetReport(0x1209, 0x0001, report.data()));
    recording.reset();
    std::filesystem::remove(file);
}

BENCHMARK(RecordOneReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(ApplyOneButtonPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(ApplyOneButtonPageRecorded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(ApplyWholeConfiguration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ApplyWholeConfigurationRecorded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

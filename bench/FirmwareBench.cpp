// Downloading the sample model's firmware into the vmouse program in real time,
// and where the time goes. Counters, in milliseconds per download: the pauses
// before the first block (entering the loader, its restart, the erase), those of
// the blocks, those after the last block (end of write, restart, the mouse's
// return), and what the wall time adds beyond all pauses (report round trips,
// waking late). "ratio" is wall time over the pauses; "early" counts reports the
// mouse saw before their pause had passed (must stay 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "DeviceRecord.h"
#include "FirmwareDownload.h"
#include "FirmwareFile.h"
#include "FirmwareProtocol.h"
#include "LineClient.h"
#include "PreciseSleeper.h"
#include "SharedLibrary.h"
#include "VmouseProcess.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Keeps the pauses for real and sums them by the part of the download they fall in.
class PhaseSleeper : public Sleeper {
public:
    enum Phase { kBeforeBlocks, kBlocks, kAfterBlocks };

    void Pause(int ms) override {
        pausedMs[phase] += ms;
        m_real.Pause(ms);
    }
    long long Total() const { return pausedMs[0] + pausedMs[1] + pausedMs[2]; }

    Phase phase = kBeforeBlocks;
    long long pausedMs[3] = {0, 0, 0};

private:
    PreciseSleeper m_real;
};

PhaseSleeper* g_sleeper = nullptr;
HidReportFn g_setReport = nullptr;

// Moves the sleeper on to the next phase as the first block and the end of the write go out.
extern "C" int SetReportWatchingPhases(uint16_t vendor, uint16_t product, uint8_t* report) {
    if (report[1] == kFirmwareCommand && report[3] == kWriteBlock) {
        if (report[4] == kBlockStartMark && g_sleeper->phase == PhaseSleeper::kBeforeBlocks)
            g_sleeper->phase = PhaseSleeper::kBlocks;
        if (report[7] == kEndWriteMark) g_sleeper->phase = PhaseSleeper::kAfterBlocks;
    }
    return g_setReport(vendor, product, report);
}

void DownloadSampleFirmware(benchmark::State& state) {
    const std::filesystem::path folder = ORVANE_PROGRAM_DIR;
    std::string error;
    VmouseProcess mouse("orvane-firmware-bench");
    if (!mouse.Start(folder, {}, error)) return state.SkipWithError(error.c_str());
    ::setenv("TAMSEL_DEVICE", ("virtual:" + mouse.Socket().string()).c_str(), 1);
    SharedLibrary tamsel;
    if (!tamsel.Open(folder / "libTamsel.so", error)) return state.SkipWithError(error.c_str());
    g_setReport = tamsel.Symbol<HidReportFn>("TAMSEL_SetReport");
    const HidEntryPoints hid{tamsel.Symbol<HidReportFn>("TAMSEL_IsDeviceExist"), &SetReportWatchingPhases,
                             tamsel.Symbol<HidReportFn>("TAMSEL_GetReport")};
    FirmwareImage image;
    if (LoadFirmwareFile(folder / "Database/VID1209_PID0001/Talon_V2.10.fwm", u"Orvane Talon", image) !=
        kFirmwareRead)
        return state.SkipWithError("cannot read the sample firmware");
    auto record = DeviceRecord::Create(nullptr, 0x1209, 0x0001, {});
    record->LoaderVendorID = 0x1209;
    record->LoaderProductID = 0x0002;

    double wallMs = 0;
    PhaseSleeper sleeper;
    g_sleeper = &sleeper;
    for (auto _ : state) {
        sleeper.phase = PhaseSleeper::kBeforeBlocks;
        const auto start = std::chrono::steady_clock::now();
        const int outcome = FirmwareDownload(hid, sleeper, *record, image, false).Run([](int) {});
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (outcome != kDownloadFinished) return state.SkipWithError("download failed");
    }
    const double n = double(state.iterations());
    state.counters["blocks"] = image.UsedBlockCount();
    state.counters["before_blocks_ms"] = double(sleeper.pausedMs[PhaseSleeper::kBeforeBlocks]) / n;
    state.counters["blocks_ms"] = double(sleeper.pausedMs[PhaseSleeper::kBlocks]) / n;
    state.counters["after_blocks_ms"] = double(sleeper.pausedMs[PhaseSleeper::kAfterBlocks]) / n;
    state.counters["beyond_pauses_ms"] = (wallMs - double(sleeper.Total())) / n;
    state.counters["ratio"] = wallMs / double(sleeper.Total());
    LineClient control(mouse.Socket());
    const auto counters = control.Request("counters").value_or("");
    const auto at = counters.find("early=");
    state.counters["early"] = at == std::string::npos ? -1 : std::atoi(counters.c_str() + at + 6);
}

BENCHMARK(DownloadSampleFirmware)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// orvane2-tray's idle cost, as on a desktop whose panel hosts tray items: the
// program folder's tray, registered with a StatusNotifierWatcher (tests'
// tray-watcher) on a private session bus, against a virtual mouse, under the
// X server of the run (xvfb-run).
//
// TrayIdleCpu: its CPU time and context switches over a minute in which
// nothing happens, and its resident memory at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FollowFigures.h"
#include "PrivateBusDaemon.h"
#include "ServedMouse.h"
#include "StartedProgram.h"

namespace fs = std::filesystem;

namespace orvane::bench {

namespace {

void TrayIdleCpu(benchmark::State& state) {
    test::PrivateBusDaemon bus;
    if (bus.Address().empty()) return state.SkipWithError("dbus-daemon did not start");
    test::ServedMouse mouse("tray-bench");
    std::string error;
    if (!mouse.Start(error)) return state.SkipWithError(error.c_str());
    // a program folder of its own: the tray's data folder is its program folder when writable
    const fs::path program = mouse.folder / "Orvane2";
    std::error_code failed;
    fs::copy(ORVANE_PROGRAM_DIR, program, fs::copy_options::recursive, failed);
    if (failed) return state.SkipWithError(("cannot copy the program folder: " + failed.message()).c_str());
    const fs::path runtime = mouse.folder / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TAMSEL_DEVICE", ("virtual:" + mouse.Socket().string()).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const StartedProgram watcher({ORVANE_TRAY_WATCHER});
    // the watcher first: the tray chooses its host when it makes its icon
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const StartedProgram tray({(program / "orvane2-tray").string()});
    if (watcher.Pid() <= 0 || tray.Pid() <= 0) return state.SkipWithError("cannot start the tray or its watcher");
    // its start and its first question to the mouse are not idleness
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (tray.Ended()) return state.SkipWithError("the tray ended");
    MeasureIdleCpu(state, tray.Pid());
}

BENCHMARK(TrayIdleCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

}  // namespace orvane::bench

BENCHMARK_MAIN();

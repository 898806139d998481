// Start-up to the first painted window: Orvane2 against a vmouse whose pages equal
// the working file, the bare Qt window program of the same tree, and a plain Qt
// window with the manager's background picture and as many text controls. Each run
// starts the program, waits for its "first-paint" line, reads its peak resident
// memory, and ends it.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "VmouseProcess.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Limits the whole wait for the first paint, not each read.
constexpr int kPaintTimeoutMs = 60000;

struct Launch {
    double seconds = 0;
    double peakKib = 0;
    std::string window;
};

// VmHWM is the kernel's record of the largest resident size, so one reading late in the run is
// enough. A line "VmHWM:   51200 kB" gives 51200, as atof skips the blanks and stops at the unit.
// The process must still be alive, for a dead one no longer has this line and the result would be
// 0.
double PeakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

// Reads the child's output until its first-paint line; the window's class name, or nothing.
std::optional<std::string> AwaitFirstPaint(int fd) {
    // Holds output not yet split into lines, as a line may arrive in pieces: "first-paint COrv"
    // and then "ane2Dlg" with its newline give "COrvane2Dlg". Other lines are dropped.
    std::string pending;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPaintTimeoutMs);
    for (;;) {
        const size_t end = pending.find('\n');
        if (end != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind("first-paint ", 0) == 0) return line.substr(12);
            continue;
        }
        // Worked out anew on each pass, so a program that keeps printing other lines cannot
        // stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) return std::nullopt;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero means that the child has ended or closed its output, so no line can follow.
        if (got <= 0) return std::nullopt;
        pending.append(buffer, size_t(got));
    }
}

std::optional<Launch> LaunchUntilPainted(const fs::path& program, std::string& error) {
    int out[2];
    if (pipe(out) != 0) return error = "pipe failed", std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    // Taken before the spawn, so that creating the process and loading its libraries count as
    // start-up.
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end has to go, or a child that dies before painting would bring no end
    // of file and the wait would last the full timeout.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return error = "cannot start " + path, std::nullopt;
    }
    const auto window = AwaitFirstPaint(out[0]);
    Launch launch;
    launch.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read after the time is taken and before the kill, which would wipe the figure.
    launch.peakKib = PeakResidentKib(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    // Checked only after the child is reaped and the pipe closed, so a failed launch leaves
    // neither behind.
    if (!window) return error = path + " painted no window", std::nullopt;
    launch.window = *window;
    return launch;
}

void RunStartups(benchmark::State& state, const fs::path& program, const std::string& expectedWindow) {
    if (!fs::exists(program))
        return state.SkipWithError((program.string() + " is not built in this tree").c_str());
    ::setenv("ORVANE_FIRST_PAINT", "1", 1);
    double peak = 0;
    for (auto _ : state) {
        std::string error;
        const auto launch = LaunchUntilPainted(program, error);
        if (!launch) return state.SkipWithError(error.c_str());
        // An empty name accepts any window. Otherwise a different window painting first, such as a
        // message box, fails the run instead of being timed.
        if (!expectedWindow.empty() && launch->window != expectedWindow)
            return state.SkipWithError(("first window painted was " + launch->window).c_str());
        // Only the span up to the first paint is reported; ending the child stays out of it.
        state.SetIterationTime(launch->seconds);
        peak = std::max(peak, launch->peakKib);
    }
    state.counters["peak_rss_kib"] = peak;
}

void StartupBareWindow(benchmark::State& state) { RunStartups(state, BARE_WINDOW_PROGRAM, {}); }

void StartupBareSkinWindow(benchmark::State& state) { RunStartups(state, BARE_SKIN_WINDOW_PROGRAM, {}); }

void StartupOrvane2(benchmark::State& state) {
    const fs::path folder = ORVANE_PROGRAM_DIR;
    // Lives until RunStartups returns, since the launched program reaches the mouse through the
    // socket named in its environment.
    orvane::test::VmouseProcess mouse("orvane-startup-bench");
    std::string error;
    if (!mouse.Start(folder, {"--from-profile", (folder / "Database/VID1209_PID0001/__working.xml").string()},
                     error))
        return state.SkipWithError(error.c_str());
    ::setenv("TAMSEL_DEVICE", ("virtual:" + mouse.Socket().string()).c_str(), 1);
    RunStartups(state, folder / "Orvane2", "COrvane2Dlg");
}

BENCHMARK(StartupBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(StartupBareSkinWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(StartupOrvane2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// KWin as the follower's KWin benchmark finds it: running on the session bus
// of the benchmark's own dbus-run-session with the windows already open
// (bench/kwin-bench.sh starts both). The focus is moved by a KWin script of
// ours; when KWin reported the activation is when the focus script's
// ReportFocus call passed the bus, as a monitor connection of ours sees it.
#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane::bench {

class KWinDesktop {
public:
    using Clock = std::chrono::steady_clock;

    // When a focus change was asked for and when KWin reported it.
    struct Activation {
        Clock::time_point requested;
        Clock::time_point reported;
    };

    KWinDesktop() = default;
    ~KWinDesktop();
    KWinDesktop(const KWinDesktop&) = delete;
    KWinDesktop& operator=(const KWinDesktop&) = delete;

    // Connects to KWin and starts watching the reports; our scripts go into `folder`.
    bool Open(const std::filesystem::path& folder, std::string& error);
    // Gives the focus to the window whose resourceClass is `id` and waits until
    // KWin's report of it passed the bus.
    std::optional<Activation> Activate(const std::string& id, std::chrono::milliseconds timeout);

private:
    struct Report {
        Clock::time_point seen;
        std::string firstId;
    };
    bool RunScript(const std::filesystem::path& file);
    void Watch();

    sd_bus* m_bus = nullptr;
    sd_bus* m_monitor = nullptr;
    std::filesystem::path m_folder;
    std::thread m_watcher;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<Report> m_reports;
};

}  // namespace orvane::bench

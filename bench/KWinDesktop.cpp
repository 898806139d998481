/*
 * Moves KWin's focus with a generated script and times the focus report that follows, using two
 * bus connections. Requests go out on m_bus from the caller's thread, while m_monitor belongs to
 * the watcher thread once Open has started it. The watcher stamps each ReportFocus call and
 * appends it to m_reports under m_lock; Activate polls that list for a report that names its
 * window and is no older than its request. Open comes before Activate, as it sets the folder and
 * both connections.
 */
#include "KWinDesktop.h"

#include <cstring>
#include <fstream>

namespace orvane::bench {

namespace {

constexpr const char* kKWin = "org.kde.KWin";

// A script of ours that activates the window of class `id`, Plasma 5 and 6 alike.
std::string ActivationScript(const std::string& id) {
    return R"(function text(value) {
    if (typeof value === "string") return value;
    if (value instanceof ArrayBuffer) return String.fromCharCode.apply(null, new Uint8Array(value));
    return String(value);
}
const windows = workspace.windowList !== undefined ? workspace.windowList() : workspace.clientList();
for (let i = 0; i < windows.length; ++i) {
    if (text(windows[i].resourceClass) !== ")" +
           id + R"(") continue;
    if (workspace.activeWindow !== undefined) workspace.activeWindow = windows[i];
    else workspace.activeClient = windows[i];
}
)";
}

}  // namespace

// The watcher uses m_monitor, so it is joined before that connection closes; its waits last at
// most 100 ms, so it soon sees m_stop. After a failed Open there is no thread to join, and a
// connection that is still null is accepted.
KWinDesktop::~KWinDesktop() {
    m_stop = true;
    if (m_watcher.joinable()) m_watcher.join();
    sd_bus_flush_close_unref(m_monitor);
    sd_bus_flush_close_unref(m_bus);
}

bool KWinDesktop::Open(const std::filesystem::path& folder, std::string& error) {
    m_folder = folder;
    if (sd_bus_open_user(&m_bus) < 0) return error = "no session bus", false;
    sd_bus_message* reply = nullptr;
    // GetNameOwner answers with an error when nobody owns the name, so the call's success is the
    // whole test.
    const bool kwin =
        sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetNameOwner", nullptr, &reply, "s", kKWin) >= 0;
    sd_bus_message_unref(reply);
    if (!kwin) return error = "KWin is not on the session bus (run through bench/kwin-bench.sh)", false;
    // a monitor connection only listens: it sees the calls to the follower as they pass
    const char* address = nullptr;
    sd_bus_get_address(m_bus, &address);
    if (sd_bus_new(&m_monitor) < 0 || sd_bus_set_address(m_monitor, address) < 0 ||
        sd_bus_set_monitor(m_monitor, 1) < 0 || sd_bus_set_bus_client(m_monitor, 1) < 0 ||
        sd_bus_start(m_monitor) < 0)
        return error = "cannot open a monitor connection", false;
    // The arguments are an array of one match rule and flags of 0; the rule limits the monitored
    // calls to ReportFocus.
    const int became = sd_bus_call_method(
        m_monitor, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
        "BecomeMonitor", nullptr, nullptr, "asu", 1,
        "type='method_call',interface='org.orvane.Orvane2.Follower',member='ReportFocus'", 0u);
    if (became < 0) return error = std::string("the bus refused a monitor: ") + std::strerror(-became), false;
    m_watcher = std::thread([this] { Watch(); });
    return true;
}

void KWinDesktop::Watch() {
    while (!m_stop) {
        sd_bus_message* message = nullptr;
        const int got = sd_bus_process(m_monitor, &message);
        // Taken before the message is parsed and the lock awaited, so neither delays the recorded
        // time.
        const Clock::time_point seen = Clock::now();
        if (got < 0) return;
        if (!message) {
            // Zero means nothing is left to process, so it waits up to 100,000 microseconds; a
            // positive result without a message goes straight round again, as more may be pending.
            if (got == 0) sd_bus_wait(m_monitor, 100000);
            continue;
        }
        if (sd_bus_message_is_method_call(message, nullptr, "ReportFocus")) {
            // KWin's scripts send a list of variants
            std::string first;
            const char* id = nullptr;
            if (sd_bus_message_enter_container(message, 'a', "v") > 0 &&
                sd_bus_message_enter_container(message, 'v', "s") > 0 &&
                sd_bus_message_read_basic(message, 's', &id) > 0)
                first = id;
            const std::lock_guard<std::mutex> hold(m_lock);
            m_reports.push_back({seen, first});
        }
        sd_bus_message_unref(message);
    }
}

bool KWinDesktop::RunScript(const std::filesystem::path& file) {
    constexpr const char* kPlugin = "orvane-bench-activate";
    sd_bus_message* reply = nullptr;
    int32_t id = -1;
    if (sd_bus_call_method(m_bus, kKWin, "/Scripting", "org.kde.kwin.Scripting", "loadScript", nullptr,
                           &reply, "ss", file.c_str(), kPlugin) >= 0)
        sd_bus_message_read(reply, "i", &id);
    sd_bus_message_unref(reply);
    if (id < 0) return false;
    // Plasma 6 names the script's object /Scripting/ScriptN, Plasma 5 /N
    bool ran = false;
    // For id 4 this tries /Scripting/Script4, then /4 only if the first failed.
    for (const std::string& path : {"/Scripting/Script" + std::to_string(id), "/" + std::to_string(id)})
        if (!ran && sd_bus_call_method(m_bus, kKWin, path.c_str(), "org.kde.kwin.Script", "run", nullptr,
                                       nullptr, "") >= 0)
            ran = true;
    sd_bus_call_method(m_bus, kKWin, "/Scripting", "org.kde.kwin.Scripting", "unloadScript", nullptr, nullptr,
                       "s", kPlugin);
    return ran;
}

std::optional<KWinDesktop::Activation> KWinDesktop::Activate(const std::string& id,
                                                             std::chrono::milliseconds timeout) {
    const std::filesystem::path file = m_folder / ("activate-" + id + ".js");
    // The temporary stream closes at the end of the statement, so the script is written out before
    // KWin loads it; later activations reuse the file.
    if (!std::filesystem::exists(file)) std::ofstream(file) << ActivationScript(id);
    // Taken before the script runs, because the report may pass the bus before RunScript returns.
    Activation activation{Clock::now(), {}};
    if (!RunScript(file)) return std::nullopt;
    for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            for (const Report& report : m_reports)
                if (report.seen >= activation.requested && report.firstId == id) {
                    activation.reported = report.seen;
                    // Clearing invalidates the loop's iterator, so the return has to follow
                    // directly.
                    m_reports.clear();
                    return activation;
                }
        }
        // The lock is released before sleeping so that the watcher can add reports; the polling
        // step does not enter the result, which is the watcher's time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

}  // namespace orvane::bench

#include "CtlFocused.h"

#include <poll.h>

#include <chrono>
#include <thread>

#include "CtlSession.h"
#include "FocusReports.h"
#include "FocusSourceChoice.h"
#include "FollowerService.h"
#include "ManagerWindow.h"
#include "PrintableText.h"
#include "RunningFollower.h"
#include "SessionBus.h"

namespace orvane {

namespace {

// A desktop plug-in reports the focus as soon as it starts: this is plenty.
constexpr std::chrono::seconds kFirstReportWait{3};

void PrintIds(const FocusIds& ids, std::ostream& out) {
    if (ids.empty()) {
        out << "no application in focus (no window, or one without an id)\n";
        return;
    }
    for (size_t i = 0; i < ids.size(); ++i) out << (i ? " " : "") << Printable(ids[i]);
    if (IsManagerWindow(ids)) out << "  (the Orvane2 manager, which following the focus leaves alone)";
    out << "\n";
}

// The desktop's plug-in reports to the follower's name, which the running
// follower has: it tells what it was told last.
int AskFollower(SessionBus& bus, int waitSeconds, std::ostream& out, std::ostream& err) {
    std::this_thread::sleep_for(std::chrono::seconds(waitSeconds));
    std::string error;
    const auto answer = AskRunningFollower(bus, error);
    if (!answer) {
        err << "orvanectl: " << error << "\n";
        return CtlSession::kFailed;
    }
    err << "orvanectl: seen through " << answer->focusSource << ", as the running follower was told\n";
    PrintIds(answer->focused, out);
    return CtlSession::kOk;
}

}  // namespace

int ShowFocused(int waitSeconds, const std::filesystem::path& programFolder, std::ostream& out,
                std::ostream& err) {
    std::string error, noBus;
    const auto bus = SessionBus::Open(noBus);
    const auto kinds = FocusSourceCandidates(bus.get(), error);
    const bool overBus = bus && !kinds.empty() && ReportedOverBus(kinds.front());
    if (overBus && !bus->NameOwner(FollowerService::kName).empty())
        return AskFollower(*bus, waitSeconds, out, err);
    // the plug-in reports to the follower's name: held for the wait
    FocusReports reports;
    std::unique_ptr<FollowerService> service;
    if (overBus && !(service = FollowerService::Serve(*bus, reports, error))) {
        err << "orvanectl: " << error << "\n";
        return CtlSession::kFailed;
    }
    const FocusSourceContext context{bus.get(), &reports, programFolder, [&err](const std::string& problem) {
                                         err << "orvanectl: " << problem << "\n";
                                     }};
    FocusSourceKind kind{};
    const auto source = OpenFocusSource(context, kind, error);
    if (!source) {
        err << "orvanectl: " << error << "\n";
        return CtlSession::kNoFocusSource;
    }
    // the first candidate may have given way to one that needs no report (GNOME
    // on X11 without the extension)
    const bool awaitsReport = ReportedOverBus(kind);
    // the events are taken as they come, so a busy desktop does not fill the connection
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(waitSeconds);
    for (;;) {
        if (overBus && !bus->Process()) {
            err << "orvanectl: the session bus went away\n";
            return 1;
        }
        if (source->Drain() == FocusDrain::Disconnected) {
            err << "orvanectl: the " << source->Kind() << " display went away\n";
            return 1;
        }
        const auto now = std::chrono::steady_clock::now();
        const bool waitsForReport = awaitsReport && !reports.Heard() && now < start + kFirstReportWait;
        const auto until = waitsForReport ? std::max(deadline, start + kFirstReportWait) : deadline;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        if (left.count() <= 0) break;
        pollfd readable[2] = {{source->Fd(), POLLIN, 0}, overBus ? bus->Wait() : pollfd{-1, 0, 0}};
        const int busLeft = overBus ? bus->WaitMilliseconds() : -1;
        poll(readable, 2, busLeft >= 0 ? std::min(busLeft, int(left.count())) : int(left.count()));
    }
    if (awaitsReport && !reports.Heard()) {
        err << "orvanectl: " << FocusSourceName(kind) << " reported no focus\n";
        return CtlSession::kFailed;
    }
    err << "orvanectl: seen through " << FocusSourceName(kind) << "\n";
    PrintIds(source->Focused(), out);
    return CtlSession::kOk;
}

}  // namespace orvane

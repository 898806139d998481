#include "FocusedApplication.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "FocusReports.h"
#include "FocusSourceChoice.h"
#include "FollowerService.h"
#include "RunningFollower.h"
#include "SessionBus.h"

namespace orvane {

namespace {

// A desktop plug-in reports the focus as soon as it starts: this is plenty.
constexpr std::chrono::seconds kFirstReportWait{3};

FocusReading Failure(FocusReading::Outcome outcome, std::string error) {
    FocusReading reading;
    reading.outcome = outcome;
    reading.error = std::move(error);
    return reading;
}

// The desktop's plug-in reports to the follower's name, which the running
// follower has: it tells what it was told last.
FocusReading AskFollower(SessionBus& bus, std::chrono::seconds wait) {
    std::this_thread::sleep_for(wait);
    std::string error;
    const auto answer = AskRunningFollower(bus, error);
    if (!answer) return Failure(FocusReading::Outcome::Failed, error);
    return {FocusReading::Outcome::Seen,
            answer->focused,
            answer->focusSource + ", as the running follower was told",
            {},
            false};
}

}  // namespace

FocusReading ReadFocusedApplication(std::chrono::seconds wait, const std::filesystem::path& programFolder,
                                    const std::function<void(const std::string&)>& complain) {
    std::string error, noBus;
    const auto bus = SessionBus::Open(noBus);
    const auto kinds = FocusSourceCandidates(bus.get(), error);
    const bool overBus = bus && !kinds.empty() && ReportedOverBus(kinds.front());
    if (overBus && !bus->NameOwner(FollowerService::kName).empty()) return AskFollower(*bus, wait);
    // the plug-in reports to the reading's name too, held for the wait: a
    // follower that starts meanwhile still finds its own name free
    FocusReports reports;
    std::unique_ptr<FollowerService> service;
    if (overBus && !(service = FollowerService::Serve(*bus, reports, FollowerService::kReadingName, error)))
        return Failure(FocusReading::Outcome::Failed, error);
    const FocusSourceContext context{bus.get(), &reports, programFolder, complain,
                                     "orvane2-focus-reading-" + std::to_string(getpid())};
    FocusSourceKind kind{};
    FocusProblem problem;
    const auto source = OpenFocusSource(context, kind, problem);
    if (!source) return Failure(FocusReading::Outcome::NoSource, problem.text);
    if (service && ReporterName(kind) && !service->TakeReportsFrom(ReporterName(kind), error))
        return Failure(FocusReading::Outcome::Failed, error);
    // the first candidate may have given way to one that needs no report (GNOME
    // on X11 without the extension)
    const bool awaitsReport = ReportedOverBus(kind);
    // the events are taken as they come, so a busy desktop does not fill the connection
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + wait;
    for (;;) {
        if (overBus && !bus->Process())
            return Failure(FocusReading::Outcome::Failed, "the session bus went away");
        const FocusDrain drained = source->Drain();
        if (drained == FocusDrain::Disconnected)
            return Failure(FocusReading::Outcome::Failed,
                           std::string("the ") + source->Kind() + " display went away");
        if (drained == FocusDrain::Refused)
            return Failure(FocusReading::Outcome::NoSource,
                           "cannot see which application has the focus: " + source->Refusal().text);
        const auto now = std::chrono::steady_clock::now();
        const bool waitsForReport = awaitsReport && !reports.Heard() && now < start + kFirstReportWait;
        const auto until = waitsForReport ? std::max(deadline, start + kFirstReportWait) : deadline;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        if (left.count() <= 0) break;
        pollfd readable[2] = {{source->Fd(), POLLIN, 0}, overBus ? bus->Wait() : pollfd{-1, 0, 0}};
        const int busLeft = overBus ? bus->WaitMilliseconds() : -1;
        poll(readable, 2, busLeft >= 0 ? std::min(busLeft, int(left.count())) : int(left.count()));
    }
    if (awaitsReport && !reports.Heard())
        return Failure(FocusReading::Outcome::Failed,
                       std::string(FocusSourceName(kind)) + " reported no focus");
    FocusReading reading{FocusReading::Outcome::Seen,
                         source->Focused(),
                         FocusSourceName(kind),
                         {},
                         kind == FocusSourceKind::Gamescope || source->Inside()};
    if (const char* inside = source->Inside()) reading.seenThrough += std::string(", inside ") + inside;
    return reading;
}

}  // namespace orvane

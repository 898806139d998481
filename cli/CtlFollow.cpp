/*
 * Sets up what the follower needs and then hands control to RunFollower, whose status it returns.
 * The order matters: the session bus and the follower's name on it come first, then the focus
 * source, then the reports from that source. Without a session bus it carries on with no service
 * and no notifier. The objects made here are locals that the setup refers to, so they live until
 * RunFollower returns.
 */
#include "CtlFollow.h"

#include <ostream>

#include "CtlSession.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FocusReports.h"
#include "FocusSourceChoice.h"
#include "FollowMarker.h"
#include "FollowRules.h"
#include "FollowerLoop.h"
#include "FollowerMenuFiles.h"
#include "FollowerService.h"
#include "InputReportReader.h"
#include "PageTransfer.h"
#include "PreciseSleeper.h"
#include "SessionBus.h"
#include "SwitchNotifier.h"

namespace orvane {

static_assert(kFollowerSeesNoFocus == CtlSession::kNoFocusSource, "the unit stops at one status for both");

int RunFollowCommand(DeviceRecord& record, const HidEntryPoints& hid,
                     const std::filesystem::path& programFolder, const std::filesystem::path& dataFolder,
                     CreateXmlFn createXml, const std::filesystem::path& stringFolder, std::ostream& out,
                     std::ostream& err) {
    std::string error, noBus;
    const auto bus = SessionBus::Open(noBus);
    // Declared before the service and the focus source that use it, so it is destroyed after them.
    FocusReports reports;
    std::unique_ptr<FollowerService> service;
    if (bus) {
        // taken before the desktop's plug-in is loaded: a second follower touches nothing
        service = FollowerService::Serve(*bus, reports, FollowerService::kName, error);
        if (!service) {
            err << "orvanectl: " << error << "\n";
            // If the name has an owner, another follower is running; if it has none, serving
            // failed for a different reason.
            return bus->NameOwner(FollowerService::kName).empty() ? CtlSession::kFailed
                                                                  : CtlSession::kFollowerRunning;
        }
    }
    const FollowerMenuFiles menu(dataFolder, record.VendorID, record.ProductID, record.ButtonNum(), createXml,
                                 stringFolder);
    // The service keeps a pointer to `menu`, which is set before any focus source is opened.
    if (service) service->SetMenu(&menu);
    const FocusSourceContext context{bus.get(), &reports, programFolder, [&err](const std::string& problem) {
                                         err << "orvanectl: " << problem << "\n";
                                     }};
    FocusSourceKind kind{};
    FocusProblem problem;
    const auto focus = OpenFocusSource(context, kind, problem);
    if (!focus) {
        // the lack's word first: the tray and the manager name it in the user's language
        err << "orvanectl: " << Tagged(problem) << "\n";
        return CtlSession::kNoFocusSource;
    }
    // before the bus is served again, so the plug-in's first report is heard
    if (service && ReporterName(kind) && !service->TakeReportsFrom(ReporterName(kind), error)) {
        err << "orvanectl: " << error << "\n";
        return CtlSession::kFailed;
    }
    out << "follows the focus through " << FocusSourceName(kind);
    if (!bus) out << ", off the session bus (" << noBus << ")";
    // Flushed at once, so a program reading through a pipe sees the line before the follower
    // starts its long run.
    out << std::endl;
    std::unique_ptr<SwitchNotifier> notifier;
    if (bus)
        notifier = std::make_unique<SwitchNotifier>(*bus, FollowMarker(dataFolder / kFollowNotifyFileName));
    InputReportReader input;
    const DeviceCommands commands(hid);
    PreciseSleeper sleeper;
    // Page dumps are switched on by a debug.xml in the data folder; its existence alone counts,
    // checked once at the start.
    PageTransfer transfer(hid, sleeper,
                          DumpSettings{std::filesystem::exists(dataFolder / "debug.xml"), dataFolder});
    // Without a bus, the bus, service and notifier pointers are null here.
    const FollowerSetup setup{*focus,        input,
                              record,        commands,
                              hid,           dataFolder / kFollowFileName,
                              kSettle,       bus.get(),
                              service.get(), FocusSourceName(kind),
                              &transfer,     dataFolder / kFollowPausedFileName,
                              notifier.get()};
    return RunFollower(setup, out, err);
}

}  // namespace orvane

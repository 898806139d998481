// The follower's object on the session bus: the desktop plug-ins report the
// focus to it, and a tray item reads the follower's state, is told of its
// changes, selects a profile and pauses following.
//
//   name and interface org.orvane.Orvane2.Follower, object /org/orvane/Orvane2/Follower
//   ReportFocus(as ids)      only from the owner of the chosen source's name
//                            (TakeReportsFrom); at most kMaxIds ids, of which
//                            one over kMaxIdBytes bytes counts as none
//   SelectProfile(u), SelectLibraryProfile(s), SetFollowing(b)
//   LibraryProfiles() -> as, MenuTexts() -> a{ss}   as SetMenu's FollowerMenu
//                            reads them; empty without one
//   properties ActiveProfile u, ProfileCount u, MouseConnected b, Application s,
//              Rule s, Following b, Focused as, FocusSource s
#pragma once

#include <systemd/sd-bus.h>

#include <memory>
#include <string>

#include "FollowerState.h"

namespace orvane {

class FocusReports;
class FollowerMenu;
class NameOwnerWatch;
class SessionBus;

class FollowerService {
public:
    static constexpr const char* kName = "org.orvane.Orvane2.Follower";
    // The name a one-off reading of the focus (orvanectl focused, the rules
    // dialog's Pick application) serves the object under while no follower
    // runs; the desktop plug-ins report to both names.
    static constexpr const char* kReadingName = "org.orvane.Orvane2.FocusReading";
    static constexpr const char* kPath = "/org/orvane/Orvane2/Follower";
    static constexpr const char* kInterface = "org.orvane.Orvane2.Follower";
    static constexpr size_t kMaxIds = 8;
    static constexpr size_t kMaxIdBytes = 255;

    // Serves the object on `bus`, handing accepted focus reports to `reports`,
    // and takes `name` (kName, or kReadingName for a one-off reading). None with
    // `error` when another connection has the name (naming its process) or the
    // bus refused. Calls are answered only while the owner processes the bus;
    // until SetControl, SelectProfile finds no mouse.
    static std::unique_ptr<FollowerService> Serve(SessionBus& bus, FocusReports& reports, const char* name,
                                                  std::string& error);
    ~FollowerService();

    FollowerService(const FollowerService&) = delete;
    FollowerService& operator=(const FollowerService&) = delete;

    void SetControl(FollowerControl* control) { m_control = control; }
    // What LibraryProfiles and MenuTexts answer; `menu` outlives the service.
    void SetMenu(const FollowerMenu* menu) { m_menu = menu; }
    // Takes ReportFocus from the owner of `name` alone (org.kde.KWin for the
    // KWin script, say), whoever that is later; until then from nobody. False
    // with `error` when the bus refuses the watch.
    bool TakeReportsFrom(const std::string& name, std::string& error);
    // The follower's state now; the properties that changed are announced.
    void Update(const FollowerState& state);

private:
    FollowerService(SessionBus& bus, FocusReports& reports);

    static const sd_bus_vtable* Vtable();
    static int OnReportFocus(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnReportFocusAsVariants(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnSelectProfile(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnSelectLibraryProfile(sd_bus_message* message, void* self, sd_bus_error* error);
    // The answer to a selection that `selection` ended.
    int Answer(sd_bus_message* message, FollowerControl::Selection selection, sd_bus_error* error);
    static int OnSetFollowing(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnLibraryProfiles(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnMenuTexts(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                          void* self, sd_bus_error* error);
    int TakeReport(sd_bus_message* message, bool asVariants, sd_bus_error* error);

    SessionBus& m_bus;
    FocusReports& m_reports;
    FollowerControl* m_control = nullptr;
    const FollowerMenu* m_menu = nullptr;
    FollowerState m_state;
    std::unique_ptr<NameOwnerWatch> m_reporter;
    sd_bus_slot* m_object = nullptr;
    sd_bus_slot* m_variantReports = nullptr;
};

}  // namespace orvane

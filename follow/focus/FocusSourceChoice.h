// Which focus source the desktop session offers, for orvanectl follow and
// orvanectl focused alike:
//   gamescope (XDG_CURRENT_DESKTOP=gamescope, which it gives what it starts):
//     its compositor's properties and nothing else
//   KDE Plasma (org.kde.KWin on the session bus): the KWin script
//   GNOME Shell (org.gnome.Shell): its extension orvane2@orvane.org; on Wayland
//     nothing else, so that the user hears how to enable it, on X11 else
//     _NET_ACTIVE_WINDOW, which shows every window there
//   other Wayland compositors: foreign-toplevel management, where offered
//   X11 (and Xwayland's windows elsewhere): gamescope's properties where its
//     compositor runs the display, else the root window's _NET_ACTIVE_WINDOW,
//     looking into a gamescope started on the desktop while it has the focus
// A desktop is one value of FocusSourceKind, a test in FocusSourceCandidates
// and a branch in OpenFocusSource.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FocusProblem.h"
#include "FocusSource.h"

namespace orvane {

class FocusReports;
class SessionBus;

enum class FocusSourceKind { KWinScript, GnomeShellExtension, ForeignToplevel, Gamescope, ActiveWindow };

// "KDE Plasma: the KWin script", for messages and the follower's FocusSource property.
const char* FocusSourceName(FocusSourceKind kind);
// Whether the source's reports come through the follower's object on the bus.
bool ReportedOverBus(FocusSourceKind kind);
// The bus name whose owner sends those reports (the desktop's shell that runs
// the plug-in); none for a source that reports nothing over the bus.
const char* ReporterName(FocusSourceKind kind);

// What a source may need besides the environment.
struct FocusSourceContext {
    SessionBus* bus = nullptr;                         // none without a session bus
    FocusReports* reports = nullptr;                   // where the bus face puts the desktop's reports
    std::filesystem::path programFolder;               // the desktop plug-ins' files
    std::function<void(const std::string&)> complain;  // problems after the start
    // The name KWin knows our script by: the follower's, or a one-off
    // reading's own, so that neither unloads the other's script.
    std::string kwinScriptName = "orvane2-focus";
};

// The sources this session offers, best first: a desktop found on the bus
// alone, else those of WAYLAND_DISPLAY and DISPLAY. Empty with `error` when
// there is no desktop session.
std::vector<FocusSourceKind> FocusSourceCandidates(const SessionBus* bus, std::string& error);

// The first of the candidates that opens, with `chosen` set to its kind; none
// with `problem` naming what each one lacks, of the kind of the first one's
// lack (the desktop's own source; the others stand in for it).
std::unique_ptr<FocusSource> OpenFocusSource(const FocusSourceContext& context, FocusSourceKind& chosen,
                                             FocusProblem& problem);

}  // namespace orvane

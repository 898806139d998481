/*
 * Works out which focus sources the session can offer and opens the first one that works.
 * FocusSourceCandidates() turns the environment and the owners of two bus names into an ordered
 * list; OpenFocusSource() walks that list, opens each kind in turn and gathers the reasons of
 * those that fail. A source other than Gamescope's comes back wrapped in GamescopeNesting. Nothing
 * is kept between calls: the environment and the bus are asked anew each time.
 */
#include "FocusSourceChoice.h"

#include <strings.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "GamescopeFocusSource.h"
#include "GamescopeNesting.h"
#include "GnomeFocusSource.h"
#include "KWinFocusSource.h"
#include "SessionBus.h"
#include "WaylandFocusSource.h"
#include "X11FocusSource.h"

namespace orvane {

namespace {

constexpr const char* kKWin = "org.kde.KWin";
constexpr const char* kGnomeShell = "org.gnome.Shell";

// A variable that is set but empty counts as unset.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// gamescope tells what it starts that it is their desktop
bool InGamescopeSession() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    std::istringstream list(desktops ? desktops : "");
    // The variable is a colon-separated list: "KDE:Gamescope" matches through its second entry,
    // while "gamescope-x" does not, since whole entries are compared. An unset variable yields no
    // entries.
    for (std::string desktop; std::getline(list, desktop, ':');)
        if (strcasecmp(desktop.c_str(), "gamescope") == 0) return true;
    return false;
}

// The KWin and GNOME branches dereference the context's bus and reports, so both must be set for
// these kinds. FocusSourceCandidates() lists them only when it has a bus; the reports are up to
// the caller.
std::unique_ptr<FocusSource> OpenDesktop(FocusSourceKind kind, const FocusSourceContext& context,
                                         FocusProblem& problem) {
    switch (kind) {
        case FocusSourceKind::KWinScript:
            return KWinFocusSource::Open(*context.bus, *context.reports, context.programFolder,
                                         context.kwinScriptName, context.complain, problem);
        case FocusSourceKind::GnomeShellExtension:
            return GnomeFocusSource::Open(*context.bus, *context.reports, problem);
        case FocusSourceKind::ForeignToplevel:
            return WaylandFocusSource::Open({}, problem);
        case FocusSourceKind::Gamescope:
        case FocusSourceKind::ActiveWindow:
            break;
    }
    // In practice this is ActiveWindow alone, as Open() deals with Gamescope before it calls here.
    return X11FocusSource::Open({}, problem);
}

std::unique_ptr<FocusSource> Open(FocusSourceKind kind, const FocusSourceContext& context,
                                  FocusProblem& problem) {
    if (kind == FocusSourceKind::Gamescope) return GamescopeFocusSource::Open({}, problem);
    // on every desktop a gamescope window is looked into
    auto desktop = OpenDesktop(kind, context, problem);
    // The reason is already in `problem`, and the wrapper below needs a source to hold.
    if (!desktop) return nullptr;
    return std::make_unique<GamescopeNesting>(std::move(desktop));
}

}  // namespace

const char* FocusSourceName(FocusSourceKind kind) {
    switch (kind) {
        case FocusSourceKind::KWinScript:
            return "KDE Plasma: the KWin script";
        case FocusSourceKind::GnomeShellExtension:
            return "GNOME Shell: the extension orvane2@orvane.org";
        case FocusSourceKind::ForeignToplevel:
            return "Wayland: foreign-toplevel management";
        case FocusSourceKind::Gamescope:
            return kGamescopeSourceName;
        case FocusSourceKind::ActiveWindow:
            break;
    }
    return "X11: _NET_ACTIVE_WINDOW";
}

// Derived from ReporterName(), so a kind counts as reported over the bus exactly when it has a
// reporter whose name can be checked.
bool ReportedOverBus(FocusSourceKind kind) { return ReporterName(kind) != nullptr; }

const char* ReporterName(FocusSourceKind kind) {
    switch (kind) {
        case FocusSourceKind::KWinScript:
            return kKWin;
        case FocusSourceKind::GnomeShellExtension:
            return kGnomeShell;
        case FocusSourceKind::ForeignToplevel:
        case FocusSourceKind::Gamescope:
        case FocusSourceKind::ActiveWindow:
            break;
    }
    return nullptr;
}

std::vector<FocusSourceKind> FocusSourceCandidates(const SessionBus* bus, std::string& error) {
    // what gamescope started sees its display, whatever else the bus holds
    if (InGamescopeSession() && IsSet("DISPLAY")) return {FocusSourceKind::Gamescope};
    // the desktop's own plug-in sees native and Xwayland windows alike
    if (bus && !bus->NameOwner(kKWin).empty()) return {FocusSourceKind::KWinScript};
    std::vector<FocusSourceKind> kinds;
    if (bus && !bus->NameOwner(kGnomeShell).empty()) {
        kinds.push_back(FocusSourceKind::GnomeShellExtension);
        // on Wayland the shell shows its native windows' focus to nothing else
        if (IsSet("WAYLAND_DISPLAY")) return kinds;
    }
    // GNOME Shell with WAYLAND_DISPLAY has returned by now, so this is for other compositors. With
    // both variables set and neither shell on the bus, the list is ForeignToplevel, Gamescope,
    // ActiveWindow.
    if (IsSet("WAYLAND_DISPLAY")) kinds.push_back(FocusSourceKind::ForeignToplevel);
    if (IsSet("DISPLAY")) {
        // gamescope's compositor is known by its name as well, where the
        // environment does not say so (a follower started from elsewhere)
        kinds.push_back(FocusSourceKind::Gamescope);
        // Kept behind Gamescope, which refuses a display whose window manager is not gamescope's;
        // an ordinary X display therefore still gets here.
        kinds.push_back(FocusSourceKind::ActiveWindow);
    }
    // `error` is written only for an empty list; in the other cases it stays as the caller passed
    // it.
    if (kinds.empty()) error = "no desktop session to follow: neither WAYLAND_DISPLAY nor DISPLAY is set";
    return kinds;
}

std::unique_ptr<FocusSource> OpenFocusSource(const FocusSourceContext& context, FocusSourceKind& chosen,
                                             FocusProblem& problem) {
    const std::vector<FocusSourceKind> kinds = FocusSourceCandidates(context.bus, problem.text);
    if (kinds.empty()) {
        problem.lack = FocusLack::NoDisplay;
        return nullptr;
    }
    std::string lacks;
    std::optional<FocusLack> first;
    for (const FocusSourceKind kind : kinds) {
        // Fresh for each candidate, so that one's reason does not carry over into the next one's.
        FocusProblem why;
        if (auto source = Open(kind, context, why)) {
            // `chosen` is set only on success. Reasons gathered from earlier candidates are
            // dropped then, and `problem` stays untouched.
            chosen = kind;
            return source;
        }
        // an X display that is not gamescope's is no news outside a gamescope session
        if (kind != FocusSourceKind::Gamescope || InGamescopeSession()) {
            lacks += (lacks.empty() ? "" : "; ") + why.text;
            // The text joins the counted reasons, but the kind is that of the first. On X11 with
            // GNOME's extension off and no active window published, the text names both and the
            // lack is GnomeExtensionOff.
            if (!first) first = why.lack;
        }
    }
    problem = {first.value_or(FocusLack::Other), "cannot see which application has the focus: " + lacks};
    return nullptr;
}

}  // namespace orvane

#include "FocusSourceChoice.h"

#include <cstdlib>

#include "GnomeFocusSource.h"
#include "KWinFocusSource.h"
#include "SessionBus.h"
#include "WaylandFocusSource.h"
#include "X11FocusSource.h"

namespace orvane {

namespace {

constexpr const char* kKWin = "org.kde.KWin";
constexpr const char* kGnomeShell = "org.gnome.Shell";

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

std::unique_ptr<FocusSource> Open(FocusSourceKind kind, const FocusSourceContext& context,
                                  std::string& error) {
    switch (kind) {
        case FocusSourceKind::KWinScript:
            return KWinFocusSource::Open(*context.bus, *context.reports, context.programFolder,
                                         context.kwinScriptName, context.complain, error);
        case FocusSourceKind::GnomeShellExtension:
            return GnomeFocusSource::Open(*context.bus, *context.reports, error);
        case FocusSourceKind::ForeignToplevel:
            return WaylandFocusSource::Open({}, error);
        case FocusSourceKind::ActiveWindow:
            break;
    }
    return X11FocusSource::Open({}, error);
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
        case FocusSourceKind::ActiveWindow:
            break;
    }
    return "X11: _NET_ACTIVE_WINDOW";
}

bool ReportedOverBus(FocusSourceKind kind) { return ReporterName(kind) != nullptr; }

const char* ReporterName(FocusSourceKind kind) {
    switch (kind) {
        case FocusSourceKind::KWinScript:
            return kKWin;
        case FocusSourceKind::GnomeShellExtension:
            return kGnomeShell;
        case FocusSourceKind::ForeignToplevel:
        case FocusSourceKind::ActiveWindow:
            break;
    }
    return nullptr;
}

std::vector<FocusSourceKind> FocusSourceCandidates(const SessionBus* bus, std::string& error) {
    // the desktop's own plug-in sees native and Xwayland windows alike
    if (bus && !bus->NameOwner(kKWin).empty()) return {FocusSourceKind::KWinScript};
    std::vector<FocusSourceKind> kinds;
    if (bus && !bus->NameOwner(kGnomeShell).empty()) {
        // on Wayland the shell shows its native windows' focus to nothing else
        if (IsSet("WAYLAND_DISPLAY")) return {FocusSourceKind::GnomeShellExtension};
        kinds.push_back(FocusSourceKind::GnomeShellExtension);
    }
    if (IsSet("WAYLAND_DISPLAY")) kinds.push_back(FocusSourceKind::ForeignToplevel);
    if (IsSet("DISPLAY")) kinds.push_back(FocusSourceKind::ActiveWindow);
    if (kinds.empty()) error = "no desktop session to follow: neither WAYLAND_DISPLAY nor DISPLAY is set";
    return kinds;
}

std::unique_ptr<FocusSource> OpenFocusSource(const FocusSourceContext& context, FocusSourceKind& chosen,
                                             std::string& error) {
    const std::vector<FocusSourceKind> kinds = FocusSourceCandidates(context.bus, error);
    if (kinds.empty()) return nullptr;
    std::string lacks;
    for (const FocusSourceKind kind : kinds) {
        std::string why;
        if (auto source = Open(kind, context, why)) {
            chosen = kind;
            return source;
        }
        lacks += (lacks.empty() ? "" : "; ") + why;
    }
    error = "cannot see which application has the focus: " + lacks;
    return nullptr;
}

}  // namespace orvane

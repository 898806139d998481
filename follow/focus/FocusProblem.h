// Why no focus source opened, in a form other programs can read: the follower
// puts the lack's word at the start of its last line on standard error
// ("[no-active-window] cannot see which application has the focus: ..."), so
// that the tray and the manager name it in their own language.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

enum class FocusLack {
    Other,                    // none of the kinds below: only the words tell
    NoDisplay,                // neither WAYLAND_DISPLAY nor DISPLAY is set
    DisplayUnreachable,       // the display named cannot be opened, or closed the connection
    NoForeignToplevel,        // a Wayland compositor without foreign-toplevel management
    NoWindowManager,          // an X display without an EWMH window manager
    NoActiveWindow,           // an X window manager that does not publish _NET_ACTIVE_WINDOW
    NotGamescope,             // a gamescope session whose display lacks gamescope's properties
    KWinScriptMissing,        // the program folder lacks the KWin focus script
    KWinScriptRefused,        // KWin would not load or start the focus script
    GnomeExtensionOff,        // GNOME Shell does not run the extension
    GnomeExtensionFailed,     // GNOME Shell ran it and it failed
    GnomeExtensionOutOfDate,  // the extension is not made for this GNOME Shell
    GnomeShellSilent,         // GNOME Shell did not say whether it runs it
};

struct FocusProblem {
    FocusLack lack = FocusLack::Other;
    std::string text;  // in English, for a person
};

// The lack's stable word ("no-active-window"); empty for Other.
std::string_view FocusLackWord(FocusLack lack);
// The lack a word names; Other for a word no lack has.
FocusLack FocusLackOfWord(std::string_view word);

// The problem as one line: the word in brackets, then the text.
std::string Tagged(const FocusProblem& problem);

}  // namespace orvane

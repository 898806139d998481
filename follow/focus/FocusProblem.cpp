/*
 * One table pairs each lack with its word and serves the lookups in both directions, so a word
 * written by Tagged() reads back as the same lack.
 */
#include "FocusProblem.h"

#include <array>
#include <utility>

namespace orvane {

namespace {

// the words are read by other programs, older and newer: never change one
constexpr std::array<std::pair<FocusLack, std::string_view>, 12> kWords{{
    {FocusLack::NoDisplay, "no-display"},
    {FocusLack::DisplayUnreachable, "display-unreachable"},
    {FocusLack::NoForeignToplevel, "no-foreign-toplevel"},
    {FocusLack::NoWindowManager, "no-window-manager"},
    {FocusLack::NoActiveWindow, "no-active-window"},
    {FocusLack::NotGamescope, "not-gamescope"},
    {FocusLack::KWinScriptMissing, "kwin-script-missing"},
    {FocusLack::KWinScriptRefused, "kwin-script-refused"},
    {FocusLack::GnomeExtensionOff, "gnome-extension-off"},
    {FocusLack::GnomeExtensionFailed, "gnome-extension-failed"},
    {FocusLack::GnomeExtensionOutOfDate, "gnome-extension-out-of-date"},
    {FocusLack::GnomeShellSilent, "gnome-shell-silent"},
}};

}  // namespace

std::string_view FocusLackWord(FocusLack lack) {
    for (const auto& [kind, word] : kWords)
        if (kind == lack) return word;
    // Other has no row in the table and ends here; Tagged() takes the empty word to mean no
    // brackets.
    return {};
}

FocusLack FocusLackOfWord(std::string_view word) {
    for (const auto& [kind, known] : kWords)
        if (known == word) return kind;
    // The match is exact, so an empty word, another letter case or a word not in the table gives
    // Other.
    return FocusLack::Other;
}

std::string Tagged(const FocusProblem& problem) {
    const std::string_view word = FocusLackWord(problem.lack);
    // NoDisplay with the text "x" becomes "[no-display] x"; Other gives "x" alone.
    return word.empty() ? problem.text : "[" + std::string(word) + "] " + problem.text;
}

}  // namespace orvane

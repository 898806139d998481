// The rules of Follow.ini in the data folder, which choose the mouse's profile
// for the application in focus:
//
//   [Follow]
//   Otherwise=keep        ; the profile when no rule matches, or keep
//   LibrarySlots=5        ; the profiles the follower may fill from the library
//   [Rules]
//   steam_app_*=2         ; PATTERN=N, the first matching rule from the top wins
//   quake*=Quake III      ; PATTERN=NAME, a profile of the profile library
//
// Profiles are numbered from 1, as the file writes them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FollowGlob.h"

namespace orvane {

inline constexpr std::string_view kFollowFileName = "Follow.ini";
inline constexpr std::string_view kFollowSection = "Follow";
inline constexpr std::string_view kOtherwiseKey = "Otherwise";
inline constexpr std::string_view kRulesSection = "Rules";
inline constexpr std::string_view kKeepWord = "keep";
// Longer than any application id a window gives; a longer pattern is a mistake,
// and each one is kept compiled for as long as the rules stand.
inline constexpr size_t kMaxRulePatternBytes = 1024;

// Takes one message about a line of the file that was skipped, or about the
// file as a whole; the message names the file and the line.
using FollowMessageSink = std::function<void(const std::string& message)>;

class FollowRules {
public:
    struct Rule {
        std::string pattern;
        int profile = 0;      // from 1; 0 for a library profile
        std::string library;  // the library profile's name, or empty
        int line = 0;     // in the file, from 1
        FollowGlob glob;
    };

    // No rules, keep: as when the file does not exist.
    FollowRules() = default;

    // The rules of the text of a Follow.ini, for a model with `profileCount`
    // profiles. Each line that cannot be understood goes to `sink` as
    // "<fileName>:<line>: <why>" and is skipped; the other lines still count.
    static FollowRules Parse(std::string_view text, std::string_view fileName, int profileCount,
                             const FollowMessageSink& sink);

    // The rules of the file `path`, as Parse reads them; a missing file has none.
    // A file that cannot be read is named in a message to `sink` and has none either.
    static FollowRules Load(const std::filesystem::path& path, int profileCount,
                            const FollowMessageSink& sink);

    const std::vector<Rule>& Rules() const { return m_rules; }
    // The profile when no rule matches; nothing for keep, 0 for a library profile.
    std::optional<int> Otherwise() const { return m_otherwise; }
    // Whether Otherwise is given only on lines that cannot be read (keep then
    // applies), as "Otherwise=99" with five profiles.
    bool OtherwiseUnreadable() const { return m_otherwiseUnreadable; }
    // The library profile's name when Otherwise gives one, else empty.
    const std::string& OtherwiseLibrary() const { return m_otherwiseLibrary; }
    // The profiles (from 1, ascending) the follower may fill from the library.
    const std::vector<int>& LibrarySlots() const { return m_librarySlots; }

    // The profile for the application in focus, known by `ids` (an X11 window's
    // WM_CLASS instance and class, a Wayland window's app_id): that of the first
    // rule matching any of the ids, else Otherwise (0 for a library profile,
    // which ChoiceFor names). Nothing: leave the mouse's profile as it is.
    std::optional<int> ProfileFor(const std::vector<std::string>& ids) const;

    // What ProfileFor chose, and why: the matching rule's pattern and the id
    // it matched, or "otherwise" and the application's first id.
    struct Choice {
        int profile = 0;      // 0 for a library profile
        std::string library;  // its name
        std::string pattern;
        std::string id;
        bool otherwise = false;  // chosen by Otherwise, not by a rule
    };
    std::optional<Choice> ChoiceFor(const std::vector<std::string>& ids) const;

private:
    class Reader;

    std::vector<Rule> m_rules;
    std::optional<int> m_otherwise;
    bool m_otherwiseUnreadable = false;
    std::string m_otherwiseLibrary;
    std::vector<int> m_librarySlots;
};

// Why `pattern` cannot be the pattern of a rule (a bad glob, or one that the
// file cannot hold as a key), or an empty text when it can.
std::string RulePatternProblem(std::string_view pattern);

// A pattern that matches `id` alone: glob characters and a leading ';' or '#'
// are taken as they are ('\'), and what no pattern can hold ('=', control
// characters, blanks at either end) matches any one character ('?').
std::string RulePatternFor(std::string_view id);

// The profile `word` names (digits, from 1 to profileCount), or nothing with
// `why` saying what is wrong.
std::optional<int> ParseRuleProfile(std::string_view word, int profileCount, std::string& why);

// What a rule or Otherwise gives: a profile of the mouse (digits) or the name
// of a library profile. Nothing, with `why`, when `word` is neither.
struct RuleTarget {
    int profile = 0;  // from 1, or 0
    std::string library;
};
std::optional<RuleTarget> ParseRuleTarget(std::string_view word, int profileCount, std::string& why);

}  // namespace orvane

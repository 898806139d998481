// The changes made to the rules of Follow.ini, by orvanectl and by the manager's
// rules dialog alike: each one reads the file as it is now, changes only the
// lines it must, keeps every other line (comments, unknown lines, line endings)
// and replaces the file in one rename, under the lock that makes two writers take
// turns. The follower sees the new file at once through its watch.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FollowRules.h"

namespace orvane {

class FollowRulesFile {
public:
    enum class Outcome {
        kDone,
        kRefused,  // the change makes no sense for the file as it is; nothing written
        kFailed,   // the file could not be read or replaced; it is as it was
    };
    struct Result {
        Outcome outcome = Outcome::kDone;
        std::string message;  // why, for kRefused and kFailed
        bool Done() const { return outcome == Outcome::kDone; }
    };

    // Follow.ini at `path`, for a model with `profileCount` profiles.
    FollowRulesFile(std::filesystem::path path, int profileCount);

    const std::filesystem::path& Path() const { return m_path; }
    int ProfileCount() const { return m_profileCount; }

    // The rules as the follower reads them; skipped lines go to `sink`.
    FollowRules Load(const FollowMessageSink& sink = {}) const;

    // Gives `pattern` the profile, in place when it has a rule, else as a new
    // rule after the others. A bad pattern is refused with the reason.
    Result SetRule(std::string_view pattern, int profile) const;
    // The same with a profile of the mouse or a library profile's name.
    Result SetRule(std::string_view pattern, const RuleTarget& target) const;
    // Rewrites the line of the rule for `pattern` as newPattern=profile, where it
    // stands. Refused when there is no such rule or newPattern is bad or belongs
    // to another rule.
    Result ChangeRule(std::string_view pattern, std::string_view newPattern, int profile) const;
    // The same with a profile of the mouse or a library profile's name.
    Result ChangeRule(std::string_view pattern, std::string_view newPattern, const RuleTarget& target) const;
    // Removes the line of the rule for `pattern`; refused when it has none.
    Result RemoveRule(std::string_view pattern) const;
    // Moves the rule for `pattern` to `position` (from 1) in the order of the
    // rules, which decides the one that wins: the rules between shift by one
    // place, and every other line (comments, skipped lines) stays where it is.
    // Refused when there is no such rule or no such position.
    Result MoveRuleTo(std::string_view pattern, int position) const;
    // Moves the rule for `pattern` `step` places further down (-1: up one), as
    // MoveRuleTo does; refused past either end.
    Result MoveRule(std::string_view pattern, int step) const;
    // Otherwise takes the profile, or keep for nothing.
    Result SetOtherwise(std::optional<int> profile) const;
    // Otherwise takes a profile of the mouse or a library profile's name, or keep for nothing.
    Result SetOtherwiseTarget(const std::optional<RuleTarget>& target) const;
    // LibrarySlots takes `slots` (from 1); refused when one is out of range.
    Result SetLibrarySlots(const std::vector<int>& slots) const;

private:
    using Edit = std::function<std::optional<std::string>(std::string_view text, Result& result)>;
    // Replaces the file by what `edit` makes of its text (a missing or empty file
    // reads as a commented skeleton of the two sections); `edit` gives nothing,
    // having set `result`, to leave the file as it is.
    Result Write(const Edit& edit) const;
    // Moves the rule for `pattern` to the index `target` gives for its index and
    // the count of rules, or refuses with `whyNot` of the count when that is no index.
    using MoveTarget = std::function<int(int index, int count)>;
    Result Move(std::string_view pattern, const MoveTarget& target,
                const std::function<std::string(int count)>& whyNot) const;
    // Why the profile is out of range, or empty.
    std::string ProfileProblem(int profile) const;
    // Why the file cannot hold `target`, or empty; else its text in `written`.
    std::string TargetProblem(const RuleTarget& target, std::string& written) const;
    // Rewrites the line of the rule for `pattern` as newPattern=written, where it stands.
    Result RewriteRule(std::string_view pattern, std::string_view newPattern,
                       const std::string& written) const;

    std::filesystem::path m_path;
    int m_profileCount;
};

}  // namespace orvane

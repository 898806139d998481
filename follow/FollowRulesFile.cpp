#include "FollowRulesFile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "IniFileWriter.h"
#include "IniLineEditor.h"
#include "IniLines.h"
#include "LibrarySlots.h"
#include "PrintableText.h"

namespace orvane {

namespace {

// What a new Follow.ini starts with; its line endings are those the edits keep.
constexpr std::string_view kSkeleton =
    "; Profiles that follow the application in focus. A rule PATTERN=N gives the\n"
    "; applications whose id matches the glob PATTERN, in any letter case, profile N;\n"
    "; the first matching rule from the top wins. Otherwise: the profile when none\n"
    "; matches, or keep.\n"
    "[Follow]\n"
    "Otherwise=keep\n"
    "[Rules]\n";

FollowRulesFile::Result Refused(std::string message) {
    return {FollowRulesFile::Outcome::kRefused, std::move(message)};
}

// The index of the rule for `pattern` among `rules`, matched as the reader
// matches patterns (without regard to letter case), or -1.
int RuleIndex(const std::vector<FollowRules::Rule>& rules, std::string_view pattern) {
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const FollowRules::Rule& rule) {
        return ini::sameName(rule.pattern, pattern);
    });
    return found == rules.end() ? -1 : int(found - rules.begin());
}

// The text again from its lines, with each line given in `replaced` (by its
// index) in place of the one it had; line endings stay.
std::string Rejoined(const std::vector<ini::Line>& lines,
                     const std::vector<std::optional<std::string>>& replaced) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (replaced[i])
            text += *replaced[i];
        else
            text += lines[i].content;
        text += lines[i].terminator;
    }
    return text;
}

}  // namespace

FollowRulesFile::FollowRulesFile(std::filesystem::path path, int profileCount)
    : m_path(std::move(path)), m_profileCount(profileCount) {}

FollowRules FollowRulesFile::Load(const FollowMessageSink& sink) const {
    return FollowRules::Load(m_path, m_profileCount, sink);
}

std::string FollowRulesFile::ProfileProblem(int profile) const {
    std::string why;
    ParseRuleProfile(std::to_string(profile), m_profileCount, why);
    return why.empty() ? std::string() : "the rule takes " + why;
}

std::string FollowRulesFile::TargetProblem(const RuleTarget& target, std::string& written) const {
    written = target.library.empty() ? std::to_string(target.profile) : target.library;
    std::string why;
    const auto parsed = ParseRuleTarget(written, m_profileCount, why);
    if (!parsed) return "the rule takes " + why;
    return {};
}

FollowRulesFile::Result FollowRulesFile::SetRule(std::string_view pattern, int profile) const {
    return SetRule(pattern, RuleTarget{profile, {}});
}

FollowRulesFile::Result FollowRulesFile::SetRule(std::string_view pattern, const RuleTarget& target) const {
    std::string written;
    std::string problem = RulePatternProblem(pattern);
    if (problem.empty()) problem = TargetProblem(target, written);
    if (!problem.empty()) return Refused(problem);
    const IniLineEditor editor(kRulesSection, pattern);
    return Write([&](std::string_view text, Result&) { return editor.withValue(text, written); });
}

FollowRulesFile::Result FollowRulesFile::ChangeRule(std::string_view pattern, std::string_view newPattern,
                                                    int profile) const {
    std::string problem = RulePatternProblem(newPattern);
    if (problem.empty()) problem = ProfileProblem(profile);
    if (!problem.empty()) return Refused(problem);
    return RewriteRule(pattern, newPattern, std::to_string(profile));
}

FollowRulesFile::Result FollowRulesFile::ChangeRule(std::string_view pattern, std::string_view newPattern,
                                                    const RuleTarget& target) const {
    std::string written;
    std::string problem = RulePatternProblem(newPattern);
    if (problem.empty()) problem = TargetProblem(target, written);
    if (!problem.empty()) return Refused(problem);
    return RewriteRule(pattern, newPattern, written);
}

FollowRulesFile::Result FollowRulesFile::RewriteRule(std::string_view pattern, std::string_view newPattern,
                                                     const std::string& written) const {
    return Write([&](std::string_view text, Result& result) -> std::optional<std::string> {
        const FollowRules rules = FollowRules::Parse(text, m_path.string(), m_profileCount, {});
        const int index = RuleIndex(rules.Rules(), pattern);
        const int other = RuleIndex(rules.Rules(), newPattern);
        if (index < 0) {
            result = Refused("there is no rule for " + PrintableQuoted(pattern) + " in " + m_path.string());
            return std::nullopt;
        }
        if (other >= 0 && other != index) {
            result = Refused("the pattern " + PrintableQuoted(newPattern) + " has a rule already");
            return std::nullopt;
        }
        const std::vector<ini::Line> lines = ini::splitLines(text);
        std::vector<std::optional<std::string>> replaced(lines.size());
        replaced[size_t(rules.Rules()[size_t(index)].line - 1)] = std::string(newPattern) + "=" + written;
        return Rejoined(lines, replaced);
    });
}

FollowRulesFile::Result FollowRulesFile::RemoveRule(std::string_view pattern) const {
    const IniLineEditor editor(kRulesSection, pattern);
    return Write([&](std::string_view text, Result& result) -> std::optional<std::string> {
        std::string without = editor.withoutKey(text);
        if (without.size() != text.size()) return without;
        result = Refused("there is no rule for " + PrintableQuoted(pattern) + " in " + m_path.string());
        return std::nullopt;
    });
}

FollowRulesFile::Result FollowRulesFile::MoveRuleTo(std::string_view pattern, int position) const {
    return Move(
        pattern, [position](int, int) { return position - 1; },
        [position](int count) {
            return "a rule moves to a position from 1 to " + std::to_string(count) + ", not " +
                   std::to_string(position);
        });
}

FollowRulesFile::Result FollowRulesFile::MoveRule(std::string_view pattern, int step) const {
    return Move(
        pattern, [step](int index, int) { return index + step; },
        [&](int) { return "the rule for " + PrintableQuoted(pattern) + " cannot move further"; });
}

FollowRulesFile::Result FollowRulesFile::Move(std::string_view pattern, const MoveTarget& target,
                                              const std::function<std::string(int count)>& whyNot) const {
    return Write([&](std::string_view text, Result& result) -> std::optional<std::string> {
        const FollowRules rules = FollowRules::Parse(text, m_path.string(), m_profileCount, {});
        const int count = int(rules.Rules().size());
        const int index = RuleIndex(rules.Rules(), pattern);
        if (index < 0) {
            result = Refused("there is no rule for " + PrintableQuoted(pattern) + " in " + m_path.string());
            return std::nullopt;
        }
        const int to = target(index, count);
        if (to < 0 || to >= count) {
            result = Refused(whyNot(count));
            return std::nullopt;
        }
        // the rules' lines stay where they are and their texts turn one place
        const std::vector<ini::Line> lines = ini::splitLines(text);
        const auto lineOf = [&](int rule) { return size_t(rules.Rules()[size_t(rule)].line - 1); };
        std::vector<std::optional<std::string>> replaced(lines.size());
        const int direction = to > index ? 1 : -1;
        for (int rule = index; rule != to; rule += direction)
            replaced[lineOf(rule)] = std::string(lines[lineOf(rule + direction)].content);
        replaced[lineOf(to)] = std::string(lines[lineOf(index)].content);
        return Rejoined(lines, replaced);
    });
}

FollowRulesFile::Result FollowRulesFile::SetOtherwise(std::optional<int> profile) const {
    return SetOtherwiseTarget(profile ? std::optional<RuleTarget>(RuleTarget{*profile, {}}) : std::nullopt);
}

FollowRulesFile::Result FollowRulesFile::SetOtherwiseTarget(const std::optional<RuleTarget>& target) const {
    std::string written(kKeepWord);
    if (target) {
        const std::string problem = TargetProblem(*target, written);
        if (!problem.empty()) return Refused(problem);
    }
    const IniLineEditor editor(kFollowSection, kOtherwiseKey);
    return Write([&](std::string_view text, Result&) { return editor.withValue(text, written); });
}

FollowRulesFile::Result FollowRulesFile::SetLibrarySlots(const std::vector<int>& slots) const {
    std::string why;
    if (!ParseLibrarySlots(LibrarySlotsText(slots), m_profileCount, why)) return Refused(why);
    const IniLineEditor editor(kFollowSection, kLibrarySlotsKey);
    return Write([&](std::string_view text, Result&) { return editor.withValue(text, LibrarySlotsText(slots)); });
}

FollowRulesFile::Result FollowRulesFile::Write(const Edit& edit) const {
    Result result;
    const std::string failure = IniFileWriter(m_path).rewrite(
        [&](std::string_view text) { return edit(text.empty() ? kSkeleton : text, result); });
    if (!failure.empty()) return {Outcome::kFailed, "cannot write " + m_path.string() + ": " + failure};
    return result;
}

}  // namespace orvane

#include "CtlRules.h"

#include <ostream>

#include "CtlSession.h"
#include "FollowRules.h"
#include "IniFileWriter.h"
#include "IniLineEditor.h"
#include "IniLines.h"
#include "OrvaneRecords.h"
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

}  // namespace

CtlRules::CtlRules(const std::filesystem::path& dataFolder, int profileCount, std::ostream& out,
                   std::ostream& err)
    : m_file(dataFolder / kFollowFileName), m_profileCount(profileCount), m_out(out), m_err(err) {}

int CtlRules::Fail(int status, const std::string& message) {
    m_err << "orvanectl: " << message << "\n";
    return status;
}

int CtlRules::Run(const CtlOptions& options) {
    if (m_profileCount < 1 || m_profileCount > kMaxProfiles)
        return Fail(CtlSession::kFailed, "no usable model description in the program folder");
    if (options.command == "rules") return List();
    const std::string& action = options.arguments[0];
    if (action == "add") return Add(options.arguments[1], options.arguments[2]);
    if (action == "remove") return Remove(options.arguments[1]);
    return Otherwise(options.arguments[1]);
}

int CtlRules::List() {
    const FollowRules rules = FollowRules::Load(
        m_file, m_profileCount, [this](const std::string& message) { m_err << message << "\n"; });
    for (const FollowRules::Rule& rule : rules.Rules())
        m_out << Printable(rule.pattern) << ": profile " << rule.profile << "\n";
    const auto otherwise = rules.Otherwise();
    m_out << "otherwise: " << (otherwise ? "profile " + std::to_string(*otherwise) : std::string(kKeepWord))
          << "\n";
    return CtlSession::kOk;
}

int CtlRules::Add(std::string_view pattern, std::string_view number) {
    const std::string problem = RulePatternProblem(pattern);
    if (!problem.empty()) return Fail(CtlSession::kUsage, "rule add: " + problem);
    std::string why;
    const auto profile = ParseRuleProfile(number, m_profileCount, why);
    if (!profile) return Fail(CtlSession::kUsage, "rule add takes " + why);
    const IniLineEditor editor(kRulesSection, pattern);
    return Write([&](std::string_view text) { return editor.withValue(text, std::to_string(*profile)); });
}

int CtlRules::Remove(std::string_view pattern) {
    const IniLineEditor editor(kRulesSection, pattern);
    bool found = false;
    const int status = Write([&](std::string_view text) -> std::optional<std::string> {
        std::string without = editor.withoutKey(text);
        found = without.size() != text.size();
        if (!found) return std::nullopt;
        return without;
    });
    if (status != CtlSession::kOk || found) return status;
    return Fail(CtlSession::kFailed,
                "there is no rule for " + PrintableQuoted(pattern) + " in " + m_file.string());
}

int CtlRules::Otherwise(std::string_view value) {
    std::string why;
    const bool keep = ini::sameName(value, kKeepWord);
    const auto profile = keep ? std::nullopt : ParseRuleProfile(value, m_profileCount, why);
    if (!keep && !profile) return Fail(CtlSession::kUsage, "rule otherwise takes keep or " + why);
    const std::string written = profile ? std::to_string(*profile) : std::string(kKeepWord);
    const IniLineEditor editor(kFollowSection, kOtherwiseKey);
    return Write([&](std::string_view text) { return editor.withValue(text, written); });
}

int CtlRules::Write(const std::function<std::optional<std::string>(std::string_view text)>& edit) {
    const std::string failure = IniFileWriter(m_file).rewrite(
        [&](std::string_view text) { return edit(text.empty() ? kSkeleton : text); });
    if (!failure.empty())
        return Fail(CtlSession::kFailed, "cannot write " + m_file.string() + ": " + failure);
    return CtlSession::kOk;
}

}  // namespace orvane

#include "CtlRules.h"

#include <algorithm>
#include <ostream>

#include "CtlSession.h"
#include "FollowRules.h"
#include "IniLines.h"
#include "OrvaneRecords.h"
#include "PrintableText.h"

namespace orvane {

CtlRules::CtlRules(const std::filesystem::path& dataFolder, int profileCount, std::ostream& out,
                   std::ostream& err)
    : m_file(dataFolder / kFollowFileName, profileCount),
      m_profileCount(profileCount),
      m_out(out),
      m_err(err) {}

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
    if (action == "move") return Move(options.arguments[1], options.arguments[2]);
    return Otherwise(options.arguments[1]);
}

int CtlRules::List() {
    const FollowRules rules = m_file.Load([this](const std::string& message) { m_err << message << "\n"; });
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
    return Finish(m_file.SetRule(pattern, *profile));
}

int CtlRules::Remove(std::string_view pattern) { return Finish(m_file.RemoveRule(pattern)); }

int CtlRules::Move(std::string_view pattern, std::string_view position) {
    // more digits than any list of rules has places
    const bool digits =
        !position.empty() && position.size() <= 6 &&
        std::all_of(position.begin(), position.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int place = digits ? std::stoi(std::string(position)) : 0;
    if (place < 1)
        return Fail(CtlSession::kUsage,
                    "rule move takes a position from 1, not " + PrintableQuoted(position));
    return Finish(m_file.MoveRuleTo(pattern, place));
}

int CtlRules::Otherwise(std::string_view value) {
    std::string why;
    const bool keep = ini::sameName(value, kKeepWord);
    const auto profile = keep ? std::nullopt : ParseRuleProfile(value, m_profileCount, why);
    if (!keep && !profile) return Fail(CtlSession::kUsage, "rule otherwise takes keep or " + why);
    return Finish(m_file.SetOtherwise(profile));
}

int CtlRules::Finish(const FollowRulesFile::Result& result) {
    if (result.Done()) return CtlSession::kOk;
    return Fail(CtlSession::kFailed, result.message);
}

}  // namespace orvane

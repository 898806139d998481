/*
 * Carries out the commands on the follow rules: `rules` prints them, and the actions of `rule`
 * check their words and pass one change to FollowRulesFile. Run picks the method and relies on
 * ParseCtlOptions for a known action with the right number of words. Words that cannot be
 * understood end in kUsage, while a library profile that does not exist or a change that was not
 * made ends in kFailed. Finish turns the file's result into the exit status.
 */
#include "CtlRules.h"

#include <algorithm>
#include <ostream>

#include "CtlSession.h"
#include "FollowRules.h"
#include "IniLines.h"
#include "OrvaneRecords.h"
#include "PrintableText.h"

namespace orvane {

namespace {

// An empty library name means a profile of the mouse: 2 with "" gives "profile 2". With a name the
// number is not looked at.
std::string TargetText(int profile, const std::string& library) {
    return library.empty() ? "profile " + std::to_string(profile) : "library profile " + PrintableQuoted(library);
}

}  // namespace

CtlRules::CtlRules(const std::filesystem::path& dataFolder, int profileCount, ProfileLibrary library,
                   std::ostream& out, std::ostream& err)
    : m_file(dataFolder / kFollowFileName, profileCount),
      m_library(std::move(library)),
      m_profileCount(profileCount),
      m_out(out),
      m_err(err) {}

int CtlRules::Fail(int status, const std::string& message) {
    m_err << "orvanectl: " << message << "\n";
    return status;
}

int CtlRules::Run(const CtlOptions& options) {
    // The profile count bounds the targets a rule may name, so without a usable one nothing is
    // done, not even listing.
    if (m_profileCount < 1 || m_profileCount > kMaxProfiles)
        return Fail(CtlSession::kFailed, "no usable model description in the program folder");
    if (options.command == "rules") return List();
    // The indexes are valid because ParseCtlOptions demands 3 words for add and move and 2 for the
    // other two, the action included.
    const std::string& action = options.arguments[0];
    if (action == "add") return Add(options.arguments[1], options.arguments[2]);
    if (action == "remove") return Remove(options.arguments[1]);
    if (action == "move") return Move(options.arguments[1], options.arguments[2]);
    return Otherwise(options.arguments[1]);
}

int CtlRules::List() {
    // Messages about the file go to standard error as they come and do not change the exit status;
    // the rules that were loaded are still listed.
    const FollowRules rules = m_file.Load([this](const std::string& message) { m_err << message << "\n"; });
    for (const FollowRules::Rule& rule : rules.Rules())
        m_out << Printable(rule.pattern) << ": " << TargetText(rule.profile, rule.library) << "\n";
    // No value here means keep, which is printed as the word the user would type for it.
    const auto otherwise = rules.Otherwise();
    m_out << "otherwise: "
          << (otherwise ? TargetText(*otherwise, rules.OtherwiseLibrary()) : std::string(kKeepWord)) << "\n";
    return CtlSession::kOk;
}

// The checks run from the cheapest on: the pattern, the form of the target, then the library's
// listing. The file is touched only after all three.
int CtlRules::Add(std::string_view pattern, std::string_view word) {
    const std::string problem = RulePatternProblem(pattern);
    if (!problem.empty()) return Fail(CtlSession::kUsage, "rule add: " + problem);
    std::string why;
    auto target = ParseRuleTarget(word, m_profileCount, why);
    if (!target) return Fail(CtlSession::kUsage, "rule add takes " + why);
    if (!KnownTarget(*target)) return CtlSession::kFailed;
    return Finish(m_file.SetRule(pattern, *target));
}

bool CtlRules::KnownTarget(RuleTarget& target) {
    if (target.library.empty()) return true;
    const ProfileLibrary::Listing listing = m_library.List();
    // Problems in the library are told but do not end the search, so a rule can still name a
    // profile that was listed.
    for (const std::string& problem : listing.problems) m_err << "orvanectl: " << problem << "\n";
    // `entry` points into `listing`, which therefore has to stay alive until the name is copied.
    const ProfileLibrary::Entry* entry = listing.Find(target.library);
    if (!entry) {
        Fail(CtlSession::kFailed, "the library has no profile " + PrintableQuoted(target.library));
        return false;
    }
    target.library = entry->profile.name;  // as the library spells it
    return true;
}

int CtlRules::Remove(std::string_view pattern) { return Finish(m_file.RemoveRule(pattern)); }

int CtlRules::Move(std::string_view pattern, std::string_view position) {
    // more digits than any list of rules has places
    const bool digits =
        !position.empty() && position.size() <= 6 &&
        std::all_of(position.begin(), position.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At most six digits get here, so the value is 999999 at the most and std::stoi cannot
    // overflow. Everything else, such as "", "+3" or "abc", becomes 0 and is refused below
    // together with a typed 0; "007" is 7.
    const int place = digits ? std::stoi(std::string(position)) : 0;
    if (place < 1)
        return Fail(CtlSession::kUsage,
                    "rule move takes a position from 1, not " + PrintableQuoted(position));
    return Finish(m_file.MoveRuleTo(pattern, place));
}

int CtlRules::Otherwise(std::string_view value) {
    std::string why;
    const bool keep = ini::sameName(value, kKeepWord);
    auto target = keep ? std::nullopt : ParseRuleTarget(value, m_profileCount, why);
    // `target` is empty both for keep and for a word that failed to parse, so `keep` has to tell
    // the two apart.
    if (!keep && !target) return Fail(CtlSession::kUsage, "rule otherwise takes keep or " + why);
    if (target && !KnownTarget(*target)) return CtlSession::kFailed;
    // An empty target is passed on for keep.
    return Finish(m_file.SetOtherwiseTarget(target));
}

int CtlRules::Finish(const FollowRulesFile::Result& result) {
    if (result.Done()) return CtlSession::kOk;
    return Fail(CtlSession::kFailed, result.message);
}

}  // namespace orvane

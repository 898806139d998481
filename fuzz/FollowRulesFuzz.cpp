// Follow.ini: the fuzzed bytes are the rules file that the follower reads and
// that orvanectl's rule commands rewrite. Every rule read is one the commands
// would accept, every message names the file and a line of it, matching any id
// against any rule ends, and a rule set or removed through the line-keeping
// writer reads back so with the other rules as they were.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FollowRules.h"
#include "FuzzWorkspace.h"
#include "IniLineEditor.h"
#include "IniLines.h"

using orvane::FollowRules;
using orvane::fuzz::Fail;

namespace {

constexpr std::string_view kFileName = "Follow.ini";

struct Read {
    FollowRules rules;
    std::vector<std::string> messages;
};

Read Parse(std::string_view text, int profiles) {
    Read read;
    read.rules = FollowRules::Parse(text, kFileName, profiles,
                                    [&](const std::string& message) { read.messages.push_back(message); });
    return read;
}

// A rule's value as the file gives it: a profile, or a library profile's name.
std::string Target(const FollowRules::Rule& rule) {
    return rule.library.empty() ? std::to_string(rule.profile) : rule.library;
}

std::vector<std::string> Listed(const FollowRules& rules) {
    std::vector<std::string> listed;
    for (const auto& rule : rules.Rules()) listed.push_back(rule.pattern + "=" + Target(rule));
    return listed;
}

// A profile of the model, or 0 beside a library profile's name.
bool NamesProfile(int profile, const std::string& library, int profiles) {
    return library.empty() ? profile >= 1 && profile <= profiles : profile == 0;
}

// The line number a message names, or 0 when it names none of the file's.
size_t MessageLine(const std::string& message) {
    const std::string head = std::string(kFileName) + ":";
    if (!message.starts_with(head)) return 0;
    const size_t colon = message.find(':', head.size());
    if (colon == std::string::npos || colon == head.size() || colon - head.size() > 9) return 0;
    const std::string digits = message.substr(head.size(), colon - head.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoul(digits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int profiles = int(size % 5) + 1;
    const Read before = Parse(text, profiles);

    const size_t lines = orvane::ini::splitLines(text).size();
    for (const std::string& message : before.messages) {
        const size_t line = MessageLine(message);
        if (line < 1 || line > lines) Fail("a message names no line of the file");
    }
    const auto otherwise = before.rules.Otherwise();
    if (otherwise && !NamesProfile(*otherwise, before.rules.OtherwiseLibrary(), profiles))
        Fail("Otherwise is no profile of the model");
    for (const auto& rule : before.rules.Rules()) {
        if (!NamesProfile(rule.profile, rule.library, profiles)) Fail("a rule's profile is no profile of the model");
        if (!orvane::RulePatternProblem(rule.pattern).empty())
            Fail("a rule read has a pattern the commands refuse");
        const auto chosen = before.rules.ChoiceFor({rule.pattern, std::string(text.substr(0, 64))});
        if (chosen && !NamesProfile(chosen->profile, chosen->library, profiles))
            Fail("a match chose no profile of the model");
    }
    if (before.rules.Rules().empty()) return 0;

    const std::string pattern = before.rules.Rules()[size % before.rules.Rules().size()].pattern;
    const orvane::IniLineEditor editor(orvane::kRulesSection, pattern);
    const FollowRules set = Parse(editor.withValue(text, "1"), profiles).rules;
    const auto changed = std::find_if(
        set.Rules().begin(), set.Rules().end(),
        [&](const FollowRules::Rule& rule) { return orvane::ini::sameName(rule.pattern, pattern); });
    if (changed == set.Rules().end() || changed->profile != 1)
        Fail("a rule set by the writer does not read back");

    std::vector<std::string> others;
    for (const auto& rule : before.rules.Rules()) {
        if (!orvane::ini::sameName(rule.pattern, pattern))
            others.push_back(rule.pattern + "=" + Target(rule));
    }
    const Read removed = Parse(editor.withoutKey(text), profiles);
    if (Listed(removed.rules) != others) Fail("removing a rule changed the others");
    if (removed.rules.Otherwise() != otherwise) Fail("removing a rule changed Otherwise");
    return 0;
}

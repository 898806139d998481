#include "FollowRules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "IniLines.h"
#include "LibraryName.h"
#include "LibrarySlots.h"
#include "PrintableText.h"

namespace orvane {

namespace {

// Far more than any hand-written list of rules; a larger file is a mistake.
constexpr off_t kMaxFileBytes = 1 << 20;

// Section, key and pattern names match without regard to ASCII letter case.
std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

// The whole of a regular file no larger than kMaxFileBytes; nothing, with `why`,
// otherwise. Never waits on a pipe or device put in the file's place.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    // The open descriptor is examined rather than the path, so the file checked is the one that is
    // read.
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
    } else if (info.st_size > kMaxFileBytes) {
        why = "it is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0) text.append(buffer, size_t(n));
            // The file may grow after its size was checked, so the limit is tested again after
            // each block.
            if (text.size() > size_t(kMaxFileBytes)) break;
        }
        if (n < 0) why = std::strerror(errno);
        if (text.size() > size_t(kMaxFileBytes))
            why = "it grew beyond " + std::to_string(kMaxFileBytes) + " bytes";
    }
    ::close(fd);
    // The message doubles as the failure flag, so `why` must be empty when passed in. An empty
    // file still yields a text, an empty one.
    if (!why.empty()) return std::nullopt;
    return text;
}

}  // namespace

// Reads the lines of one file into the rules, telling the sink of each line it skips.
class FollowRules::Reader {
public:
    Reader(std::string_view fileName, int profileCount, const FollowMessageSink& sink)
        : m_fileName(fileName), m_profileCount(profileCount), m_sink(sink) {}

    FollowRules Read(std::string_view text) {
        int number = 0;
        for (const ini::Line& line : ini::splitLines(text)) {
            std::string_view content = line.content;
            // A byte order mark left in place would become part of the first line's header, key or
            // comment.
            if (++number == 1 && content.starts_with(ini::kUtf8Bom))
                content.remove_prefix(ini::kUtf8Bom.size());
            m_line = number;
            ReadLine(ini::trimmed(content));
        }
        // The rules are moved out, so a Reader serves for one text only.
        return std::move(m_rules);
    }

private:
    enum class Section { kNone, kFollow, kRules, kUnknown };

    void ReadLine(std::string_view line) {
        if (line.empty() || ini::isComment(line)) return;
        if (const auto name = ini::sectionName(line)) {
            m_section = ini::sameName(*name, kFollowSection)  ? Section::kFollow
                        : ini::sameName(*name, kRulesSection) ? Section::kRules
                                                              : Section::kUnknown;
            if (m_section == Section::kUnknown)
                Tell("unknown section [" + Printable(*name) + "]; its lines are skipped");
            return;
        }
        if (m_section == Section::kUnknown) return;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return Skip("there is no '=' in it");
        const std::string_view key = ini::trimmed(line.substr(0, equals));
        const std::string_view value = ini::trimmed(line.substr(equals + 1));
        if (m_section == Section::kFollow) return ReadSetting(key, value);
        if (m_section == Section::kRules) return ReadRule(key, value);
        Skip("it stands before the sections [Follow] and [Rules]");
    }

    void ReadSetting(std::string_view key, std::string_view value) {
        if (ini::sameName(key, kLibrarySlotsKey)) return ReadLibrarySlots(value);
        if (!ini::sameName(key, kOtherwiseKey))
            return Skip("[Follow] has no setting " + PrintableQuoted(key) + ", only Otherwise and LibrarySlots");
        if (m_otherwiseLine)
            return Skip("Otherwise is already given on line " + std::to_string(m_otherwiseLine));
        std::string why;
        const auto target =
            ini::sameName(value, kKeepWord) ? std::nullopt : ParseRuleTarget(value, m_profileCount, why);
        m_rules.m_otherwiseUnreadable = !why.empty();
        if (!why.empty()) return Skip("Otherwise takes keep or " + why);
        if (target) {
            m_rules.m_otherwise = target->profile;
            m_rules.m_otherwiseLibrary = target->library;
        }
        m_otherwiseLine = m_line;
    }

    void ReadLibrarySlots(std::string_view value) {
        if (m_slotsLine)
            return Skip("LibrarySlots is already given on line " + std::to_string(m_slotsLine));
        std::string why;
        auto slots = ParseLibrarySlots(value, m_profileCount, why);
        if (!slots) return Skip(why);
        m_rules.m_librarySlots = std::move(*slots);
        m_slotsLine = m_line;
    }

    void ReadRule(std::string_view pattern, std::string_view value) {
        std::string why = RulePatternProblem(pattern);
        if (!why.empty()) return Skip(why);
        const auto target = ParseRuleTarget(value, m_profileCount, why);
        if (!target) return Skip("the rule for " + PrintableQuoted(pattern) + " takes " + why);
        const auto [same, first] = m_patternLines.try_emplace(FoldedName(pattern), m_line);
        if (!first)
            return Skip("the pattern " + PrintableQuoted(pattern) + " already has a rule on line " +
                        std::to_string(same->second) + ", which comes first");
        auto glob = FollowGlob::Compile(pattern, why);
        m_rules.m_rules.push_back(
            Rule{std::string(pattern), target->profile, target->library, m_line, std::move(*glob)});
    }

    void Skip(const std::string& why) { Tell(why + "; the line is skipped"); }
    void Tell(const std::string& message) {
        if (m_sink) m_sink(m_fileName + ":" + std::to_string(m_line) + ": " + message);
    }

    std::string m_fileName;
    int m_profileCount;
    const FollowMessageSink& m_sink;
    FollowRules m_rules;
    Section m_section = Section::kNone;
    int m_line = 0;
    int m_otherwiseLine = 0;
    int m_slotsLine = 0;
    std::unordered_map<std::string, int> m_patternLines;  // folded pattern -> its rule's line
};

FollowRules FollowRules::Parse(std::string_view text, std::string_view fileName, int profileCount,
                               const FollowMessageSink& sink) {
    FollowRules rules = Reader(fileName, profileCount, sink).Read(text);
    if (rules.m_librarySlots.empty()) rules.m_librarySlots = DefaultLibrarySlots(profileCount);
    return rules;
}

FollowRules FollowRules::Load(const std::filesystem::path& path, int profileCount,
                              const FollowMessageSink& sink) {
    std::error_code unknown;
    if (std::filesystem::symlink_status(path, unknown).type() == std::filesystem::file_type::not_found)
        return Parse({}, path.string(), profileCount, sink);
    std::string why;
    const auto text = ReadSmallFile(path, why);
    if (!text) {
        if (sink) sink(path.string() + ": cannot be read, so no rule applies: " + why);
        return Parse({}, path.string(), profileCount, sink);
    }
    return Parse(*text, path.string(), profileCount, sink);
}

std::optional<int> FollowRules::ProfileFor(const std::vector<std::string>& ids) const {
    const std::optional<Choice> choice = ChoiceFor(ids);
    return choice ? std::optional<int>(choice->profile) : std::nullopt;
}

std::optional<FollowRules::Choice> FollowRules::ChoiceFor(const std::vector<std::string>& ids) const {
    for (const Rule& rule : m_rules)
        for (const std::string& id : ids)
            if (rule.glob.Matches(id)) return Choice{rule.profile, rule.library, rule.pattern, id};
    if (!m_otherwise) return std::nullopt;
    return Choice{*m_otherwise, m_otherwiseLibrary, "otherwise", ids.empty() ? std::string() : ids.front(), true};
}

std::string RulePatternProblem(std::string_view pattern) {
    if (pattern.empty()) return "the pattern is empty";
    if (pattern.size() > kMaxRulePatternBytes)
        return "the pattern is " + std::to_string(pattern.size()) + " bytes long; a pattern has at most " +
               std::to_string(kMaxRulePatternBytes);
    if (std::any_of(pattern.begin(), pattern.end(),
                    [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; }))
        return "the pattern holds a control character";
    if (pattern.find('=') != std::string_view::npos) return "a pattern cannot hold '=' (write '?' for it)";
    if (ini::trimmed(pattern) != pattern)
        return "a pattern cannot begin or end with a blank (write '?' for it)";
    if (ini::isComment(pattern))
        return "a pattern cannot begin with ';' or '#', which make the line a comment";
    if (pattern.starts_with('['))
        return "a pattern cannot begin with '[', which makes the line a section header (begin it with '*')";
    std::string why;
    if (!FollowGlob::Compile(pattern, why))
        return "the pattern " + PrintableQuoted(pattern) + " is not a glob: " + why;
    return {};
}

std::string RulePatternFor(std::string_view id) {
    const size_t first = id.find_first_not_of(" \t");
    const size_t last = id.find_last_not_of(" \t");
    std::string pattern;
    for (size_t i = 0; i < id.size(); ++i) {
        const unsigned char c = (unsigned char)id[i];
        const bool blankAtEnd = (c == ' ' || c == '\t') && (i < first || i > last);
        if (c < 0x20 || c == 0x7F || c == '=' || blankAtEnd) {
            pattern += '?';
            continue;
        }
        const bool special = c == '*' || c == '?' || c == '[' || c == ']' || c == '\\';
        if (special || (i == 0 && (c == ';' || c == '#'))) pattern += '\\';
        pattern += char(c);
    }
    return pattern;
}

std::optional<int> ParseRuleProfile(std::string_view word, int profileCount, std::string& why) {
    const std::string range = "a profile from 1 to " + std::to_string(profileCount);
    const bool digits = !word.empty() && word.size() <= 3 &&
                        std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int profile = digits ? std::stoi(std::string(word)) : 0;
    if (profile < 1 || profile > profileCount) {
        why = range + ", not " + PrintableQuoted(word);
        return std::nullopt;
    }
    return profile;
}

}  // namespace orvane

namespace orvane {

std::optional<RuleTarget> ParseRuleTarget(std::string_view word, int profileCount, std::string& why) {
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const auto profile = ParseRuleProfile(word, profileCount, why);
        if (!profile) return std::nullopt;
        return RuleTarget{*profile, {}};
    }
    if (!LibraryNameProblem(word).empty()) {
        why = "a profile from 1 to " + std::to_string(profileCount) + " or a library profile's name, not " +
              PrintableQuoted(word);
        return std::nullopt;
    }
    why.clear();
    return RuleTarget{0, std::string(word)};
}

}  // namespace orvane

/*
 * Cuts an INI text into lines and answers what a single line holds, without copying. The lines,
 * trimmed texts and section names are views into the caller's text, which must outlive them.
 * isComment and sectionName test just the first character, so a line has to pass through trimmed
 * first.
 */
#include "IniLines.h"

#include <algorithm>
#include <cctype>

namespace orvane::ini {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        std::size_t next = end;
        // CR directly followed by LF is one ending: "a\r\n\nb" gives "a", an empty line and "b".
        if (next < text.size()) next += (text.substr(next, 2) == "\r\n") ? 2 : 1;
        lines.push_back({text.substr(pos, end - pos), text.substr(end, next - end)});
        pos = next;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values, which a plain char above 0x7F can be.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool isComment(std::string_view line) { return line.starts_with(';') || line.starts_with('#'); }

std::optional<std::string_view> sectionName(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    return trimmed(line.substr(0, line.find(']')));
}

}  // namespace orvane::ini

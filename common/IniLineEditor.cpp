#include "IniLineEditor.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace orvane {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct Line {
    std::string_view content;     // without the line ending
    std::string_view terminator;  // "\r\n", "\n", "\r" or empty at the end of the text
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        std::size_t next = end;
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
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The name between the brackets of a section header line, or nothing for other lines.
std::optional<std::string_view> sectionName(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    return trimmed(line.substr(0, line.find(']')));
}

// How much of a "key = value" line comes before the value, or nothing when the
// line does not hold the key.
std::optional<std::size_t> valueStart(std::string_view content, std::string_view key) {
    const std::string_view text = trimmed(content);
    if (text.empty() || text.front() == ';' || text.front() == '#') return std::nullopt;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos || !sameName(trimmed(content.substr(0, equals)), key)) {
        return std::nullopt;
    }
    return std::min(content.find_first_not_of(kBlanks, equals + 1), content.size());
}

}  // namespace

IniLineEditor::IniLineEditor(std::string_view section, std::string_view key)
    : m_section(section), m_key(key) {}

std::string IniLineEditor::withValue(std::string_view text, std::string_view value) const {
    const std::vector<Line> lines = splitLines(text);
    const auto terminated =
        std::find_if(lines.begin(), lines.end(), [](const Line& line) { return !line.terminator.empty(); });
    const std::string_view newline = terminated == lines.end() ? "\r\n" : terminated->terminator;
    const std::string entry = m_key + "=" + std::string(value);

    // Where each line holding the key has its value, and the last non-blank line
    // of the section's first copy, where a missing key goes.
    std::vector<std::optional<std::size_t>> valueAt(lines.size());
    std::optional<std::size_t> endOfFirstCopy;
    bool keyFound = false;
    bool inSection = false;
    bool inFirstCopy = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view content = lines[i].content;
        if (i == 0 && content.starts_with(kUtf8Bom)) content.remove_prefix(kUtf8Bom.size());
        const std::string_view meaningful = trimmed(content);
        if (const auto name = sectionName(meaningful)) {
            inSection = sameName(*name, m_section);
            inFirstCopy = inSection && !endOfFirstCopy;
            if (inFirstCopy) endOfFirstCopy = i;
            continue;
        }
        if (!inSection) continue;
        if (inFirstCopy && !meaningful.empty()) endOfFirstCopy = i;
        const auto start = valueStart(content, m_key);
        if (start) valueAt[i] = *start + (content.data() - lines[i].content.data());
        keyFound = keyFound || start.has_value();
    }

    std::string result;
    result.reserve(text.size() + entry.size() + m_section.size() + 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        result += valueAt[i] ? line.content.substr(0, *valueAt[i]) : line.content;
        if (valueAt[i]) result += value;
        result += line.terminator;
        if (!keyFound && endOfFirstCopy == i) {
            // A last line without an ending keeps having none after the new entry.
            if (line.terminator.empty())
                result.append(newline).append(entry);
            else
                result.append(entry).append(newline);
        }
    }
    if (!endOfFirstCopy) {
        if (!lines.empty() && lines.back().terminator.empty()) result += newline;
        result.append("[").append(m_section).append("]").append(newline);
        result.append(entry).append(newline);
    }
    return result;
}

}  // namespace orvane

/*
 * Sets or removes one key of one section in INI text held in memory. findKey passes once over the
 * split lines, noting where each matching line's value starts and where a new entry would go;
 * withValue and withoutKey then rebuild the text from those notes. The notes are indexed by line,
 * so they fit only the lines they were made from. A key that occurs several times is changed or
 * removed at each place.
 */
#include "IniLineEditor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "IniLines.h"

namespace orvane {

namespace {

using ini::Line;
using ini::sameName;
using ini::trimmed;

// How much of a "key = value" line comes before the value, or nothing when the
// line does not hold the key.
std::optional<std::size_t> valueStart(std::string_view content, std::string_view key) {
    const std::string_view text = trimmed(content);
    if (text.empty() || ini::isComment(text)) return std::nullopt;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos || !sameName(trimmed(content.substr(0, equals)), key)) {
        return std::nullopt;
    }
    // In "Port = 80" the value starts at 7, so the spacing after the equals sign is kept. With
    // "Port =" the search finds nothing, and min turns that into the length, 6.
    return std::min(content.find_first_not_of(" \t", equals + 1), content.size());
}

// Where each line holding the key in any copy of the section has its value, and
// the last non-blank line of the section's first copy, where a missing key goes.
struct KeyPlaces {
    // One slot per line, empty where the line does not hold the key.
    std::vector<std::optional<std::size_t>> valueAt;
    // Starts at the section's header, so a section without entries gets the new one right below
    // it. Empty when the section is absent.
    std::optional<std::size_t> endOfFirstCopy;
    bool keyFound = false;
};

KeyPlaces findKey(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    KeyPlaces places{std::vector<std::optional<std::size_t>>(lines.size()), std::nullopt, false};
    bool inSection = false;
    bool inFirstCopy = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view content = lines[i].content;
        // With the byte order mark in front, a header on the first line would not be recognised.
        if (i == 0 && content.starts_with(ini::kUtf8Bom)) content.remove_prefix(ini::kUtf8Bom.size());
        const std::string_view meaningful = trimmed(content);
        if (const auto name = ini::sectionName(meaningful)) {
            inSection = sameName(*name, section);
            // True only until the next header, since endOfFirstCopy is set from here on; later
            // copies are searched for the key but never move the insertion point.
            inFirstCopy = inSection && !places.endOfFirstCopy;
            if (inFirstCopy) places.endOfFirstCopy = i;
            continue;
        }
        if (!inSection) continue;
        // Skipping blank lines puts a new entry before the gap that separates this section from
        // the next.
        if (inFirstCopy && !meaningful.empty()) places.endOfFirstCopy = i;
        const auto start = valueStart(content, key);
        if (start) places.valueAt[i] = *start + (content.data() - lines[i].content.data());
        places.keyFound = places.keyFound || start.has_value();
    }
    return places;
}

}  // namespace

IniLineEditor::IniLineEditor(std::string_view section, std::string_view key)
    : m_section(section), m_key(key) {}

std::string IniLineEditor::withValue(std::string_view text, std::string_view value) const {
    const std::vector<Line> lines = ini::splitLines(text);
    const auto terminated =
        std::find_if(lines.begin(), lines.end(), [](const Line& line) { return !line.terminator.empty(); });
    // New lines take the first ending found in the text; a text without one gets CR LF.
    const std::string_view newline = terminated == lines.end() ? "\r\n" : terminated->terminator;
    const std::string entry = m_key + "=" + std::string(value);

    const KeyPlaces places = findKey(lines, m_section, m_key);
    const auto& valueAt = places.valueAt;
    const auto& endOfFirstCopy = places.endOfFirstCopy;
    const bool keyFound = places.keyFound;

    std::string result;
    result.reserve(text.size() + entry.size() + m_section.size() + 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Setting 90 on "Port = 80" keeps the first 7 characters and appends 90. The rest of the
        // old line goes, including a remark after the value.
        result += valueAt[i] ? line.content.substr(0, *valueAt[i]) : line.content;
        if (valueAt[i]) result += value;
        result += line.terminator;
        // A key found only in a later copy of the section is updated there and not added here as
        // well. An empty endOfFirstCopy equals no index.
        if (!keyFound && endOfFirstCopy == i) {
            // A last line without an ending keeps having none after the new entry.
            if (line.terminator.empty())
                result.append(newline).append(entry);
            else
                result.append(entry).append(newline);
        }
    }
    if (!endOfFirstCopy) {
        // Ends an unfinished last line first, or the header would be glued to it: "A=1" becomes
        // "A=1", "[S]" and "k=v" on three lines.
        if (!lines.empty() && lines.back().terminator.empty()) result += newline;
        result.append("[").append(m_section).append("]").append(newline);
        result.append(entry).append(newline);
    }
    return result;
}

std::string IniLineEditor::withoutKey(std::string_view text) const {
    const std::vector<Line> lines = ini::splitLines(text);
    const KeyPlaces places = findKey(lines, m_section, m_key);
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The ending goes with its line, so no blank line stays behind; the section's header
        // remains even when its last key is removed.
        if (!places.valueAt[i]) result.append(lines[i].content).append(lines[i].terminator);
    }
    return result;
}

}  // namespace orvane

// How the project's INI readers and its line-keeping writer see the lines of an
// INI text, so that the line the writer changes is the line a reader takes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orvane::ini {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct Line {
    std::string_view content;     // without the line ending
    std::string_view terminator;  // "\r\n", "\n", "\r" or empty at the end of the text
};

// The lines of `text`, views into it; a byte order mark stays in the first line.
std::vector<Line> splitLines(std::string_view text);

// Without blanks and tabs at either end.
std::string_view trimmed(std::string_view s);

// Section and key names match without regard to letter case.
bool sameName(std::string_view a, std::string_view b);

// Whether a trimmed line is a comment (';' or '#').
bool isComment(std::string_view line);

// The name between the brackets of a trimmed section header line, or nothing
// for other lines.
std::optional<std::string_view> sectionName(std::string_view line);

}  // namespace orvane::ini

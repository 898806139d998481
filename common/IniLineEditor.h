#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Sets one key of an INI text and leaves every other line byte-for-byte as it was:
// line endings (CRLF, LF or CR, even mixed), comments, blank lines, spacing and
// lines no INI reader understands all stay. Section and key names match without
// regard to letter case, as the readers of the file treat them.
class IniLineEditor {
public:
    IniLineEditor(std::string_view section, std::string_view key);

    // Returns the text with the key set to value. Every occurrence of the key in
    // every copy of the section is rewritten, so the value holds whichever
    // occurrence a reader takes. A missing key is added at the end of the
    // section's first copy, a missing section at the end of the text; the new
    // lines take the text's first line ending, CRLF when it has none.
    std::string withValue(std::string_view text, std::string_view value) const;

    // Returns the text without the lines holding the key, in every copy of the
    // section; nothing else changes.
    std::string withoutKey(std::string_view text) const;

private:
    std::string m_section;
    std::string m_key;
};

}  // namespace orvane

// Conversion between UTF-16 texts (the records' fields, the store's interface)
// and UTF-8 texts (the XML files, file names, diagnostic dumps).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Reads a zero-terminated UTF-16 text; a null pointer reads as empty.
std::u16string WideFromTerminated(const char16_t* text);

// Reads a UTF-16 text of a fixed-width field: up to its terminator or the whole width.
std::u16string WideFromField(const char16_t* field, size_t width);

// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::u16string_view text);

// Malformed sequences become U+FFFD.
std::u16string WideFromUtf8(std::string_view text);

// `text` as well-formed UTF-8: malformed sequences become U+FFFD. Texts other
// programs hand us (a window's app_id, a line of Follow.ini) pass through it
// before a peer that insists on UTF-8 (the session bus) sees them.
std::string WellFormedUtf8(std::string_view text);

// A Latin-1 text (an X11 STRING property such as WM_CLASS) in UTF-8.
std::string Utf8FromLatin1(std::string_view text);

// Nothing when the text is not well-formed UTF-8: such a name cannot be handed
// across the interface without turning into the name of a different file.
std::optional<std::u16string> ExactWideFromUtf8(std::string_view text);

// Copies a text into a field of `width` characters, cut to fit with its terminator;
// a cut never splits a surrogate pair. `width` must be at least 1.
void CopyToField(std::u16string_view text, char16_t* field, size_t width);

}  // namespace orvane

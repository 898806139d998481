/*
 * Builds a file name from typed text, testing the text before the extension joins it.
 */
#include "TypedFileName.h"

namespace orvane {

std::optional<std::u16string> TypedFileName(std::u16string_view typed, std::u16string_view extension,
                                            size_t capacity) {
    if (typed.empty() || typed.find_first_of(u"/\\") != std::u16string_view::npos ||
        typed.find(u"..") != std::u16string_view::npos)
        return std::nullopt;
    std::u16string name(typed);
    name += extension;
    // Equality fails to leave room for the terminator: with capacity 8, "abc.bmp" fits and
    // "abcd.bmp" does not.
    if (name.size() >= capacity) return std::nullopt;
    return name;
}

}  // namespace orvane

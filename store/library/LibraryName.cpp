/*
 * Judges and folds names as whole code points decoded from UTF-8, so that length, blanks and
 * letter case count per character and not per byte. The check and the comparison key share one
 * decoder and one lower-casing, so a name that passes the check has a key that is not empty.
 * Letter case and blanks follow the C.UTF-8 locale where the system has it, else plain ASCII
 * rules.
 */
#include "LibraryName.h"

#include <locale.h>
#include <wctype.h>

#include <optional>

namespace orvane {

namespace {

// The code points of well-formed UTF-8 (no overlong forms, no surrogates), or nothing.
std::optional<std::u32string> CodePoints(std::string_view text) {
    std::u32string points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // The sequence's last byte is at i + extra, so a character cut off by the end of the text
        // is refused before the loop below can read past it.
        if (extra < 0 || i + size_t(extra) >= text.size()) return std::nullopt;
        char32_t point = extra == 0   ? lead
                         : extra == 1 ? lead & 0x1F
                         : extra == 2 ? lead & 0x0F
                                      : lead & 0x07;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // A value below the least for its length is an overlong form: C0 80 decodes to 0, under
        // 0x80.
        if (point < kLeast[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        points.push_back(point);
        i += size_t(extra) + 1;
    }
    return points;
}

// C.UTF-8 knows every script's letter cases; the C locale only ASCII's.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

char32_t Lower(char32_t point) {
    if (const locale_t locale = UnicodeLocale()) return char32_t(towlower_l(wint_t(point), locale));
    return point >= 'A' && point <= 'Z' ? point + ('a' - 'A') : point;
}

bool IsControl(char32_t point) {
    return point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0x2028 || point == 0x2029;
}

bool IsBlank(char32_t point) {
    if (const locale_t locale = UnicodeLocale()) return iswspace_l(wint_t(point), locale) != 0;
    return point == ' ';
}

}  // namespace

std::string LibraryNameProblem(std::string_view name) {
    const auto points = CodePoints(name);
    if (!points) return "a name is text in UTF-8";
    if (points->empty() || points->size() > kLongestLibraryName)
        return "a name has 1 to " + std::to_string(kLongestLibraryName) + " characters";
    for (char32_t point : *points)
        if (IsControl(point)) return "a name has no control characters";
    if (IsBlank(points->front()) || IsBlank(points->back()))
        return "a name neither begins nor ends with a blank";
    // One leading sign counts as part of a number: "12" and "-5" are refused, while "-" alone and
    // "5a" pass.
    const size_t sign = points->front() == U'-' || points->front() == U'+' ? 1 : 0;
    if (points->size() > sign && points->find_first_not_of(U"0123456789", sign) == std::u32string::npos)
        return "a name is not a number alone, which names a profile of the mouse";
    // Compared through the key, so "Keep" and "KEEP" are refused too.
    if (LibraryNameKey(name) == U"keep") return "'keep' is the word for leaving the profile as it is";
    return {};
}

// Malformed UTF-8 gives an empty key, which matches no name that passed LibraryNameProblem.
std::u32string LibraryNameKey(std::string_view name) {
    std::u32string key = CodePoints(name).value_or(std::u32string());
    for (char32_t& point : key) point = Lower(point);
    return key;
}

}  // namespace orvane

#include "WideText.h"

#include <unicode/ustring.h>

#include <algorithm>

namespace orvane {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;
// Asks ICU to fail instead of replacing a malformed sequence.
constexpr UChar32 kNoReplacement = U_SENTINEL;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// UTF-8 to UTF-16 never takes more units than bytes; nothing when ICU refuses.
std::optional<std::u16string> ConvertUtf8(std::string_view text, UChar32 replacement) {
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), int32_t(out.size()), &length, text.data(), int32_t(text.size()), replacement,
                         nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(size_t(length));
    return out;
}

}  // namespace

std::u16string WideFromTerminated(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

std::u16string WideFromField(const char16_t* field, size_t width) {
    const char16_t* end = std::find(field, field + width, u'\0');
    return std::u16string(field, end);
}

std::string Utf8FromWide(std::u16string_view text) {
    // a UTF-16 unit never takes more than three bytes (a pair takes four for two units)
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), int32_t(out.size()), &length, text.data(), int32_t(text.size()), kReplacement,
                       nullptr, &status);
    if (U_FAILURE(status)) return std::string();
    out.resize(size_t(length));
    return out;
}

std::u16string WideFromUtf8(std::string_view text) {
    return ConvertUtf8(text, kReplacement).value_or(std::u16string());
}

std::string WellFormedUtf8(std::string_view text) {
    // most texts are well-formed already, and stay as they are
    if (ExactWideFromUtf8(text)) return std::string(text);
    return Utf8FromWide(WideFromUtf8(text));
}

std::string Utf8FromLatin1(std::string_view text) {
    // Latin-1's bytes are the first 256 code points, each one UTF-16 unit
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return Utf8FromWide(wide);
}

std::optional<std::u16string> ExactWideFromUtf8(std::string_view text) {
    return ConvertUtf8(text, kNoReplacement);
}

void CopyToField(std::u16string_view text, char16_t* field, size_t width) {
    size_t length = std::min(text.size(), width - 1);
    if (length < text.size() && length > 0 && IsHighSurrogate(text[length - 1])) --length;
    std::copy_n(text.data(), length, field);
    field[length] = u'\0';
}

}  // namespace orvane

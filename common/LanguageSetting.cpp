/*
 * Reads the language from the settings file, cuts it to length and then vets it as a folder name,
 * falling back to English. The vetting comes last so that it judges exactly the text that is
 * returned.
 */
#include "LanguageSetting.h"

#include <SimpleIni.h>

#include "WideText.h"

namespace orvane {

namespace {

constexpr size_t kValueCapacity = 255;  // the value buffer holds 256 characters with its terminator

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::string ReadLanguage(const std::filesystem::path& settingsPath) {
    const std::string fallback = "English";
    CSimpleIniA ini;
    ini.SetUnicode(true);
    if (ini.LoadFile(settingsPath.c_str()) < 0) return fallback;
    const char* value = ini.GetValue("SystemInfo.Desc", "Language", nullptr);
    if (!value) return fallback;
    std::u16string language = WideFromUtf8(value);
    // With a high surrogate at index 254, a 300-character value is cut to 254 characters instead
    // of 255.
    if (language.size() > kValueCapacity)
        language.resize(IsHighSurrogate(language[kValueCapacity - 1]) ? kValueCapacity - 1 : kValueCapacity);
    if (language.find_first_of(u"/\\") != std::u16string::npos ||
        language.find(u"..") != std::u16string::npos)
        return fallback;
    return Utf8FromWide(language);
}

}  // namespace orvane

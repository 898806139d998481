/*
 * Opens one language's string file through the store's creator function and copies single texts
 * out of it by key.
 */
#include "StringTexts.h"

#include "WideText.h"

namespace orvane {

namespace {

constexpr int kTextCapacity = 256;

}  // namespace

StringTexts::StringTexts(CreateXmlFn createXml, const std::filesystem::path& stringFolder,
                         std::string_view language) {
    const std::u16string file = WideFromUtf8((stringFolder / language / "gPelmarCenter.xml").string());
    // Without a creator the reader stays null, and Text then returns empty strings.
    if (createXml) m_reader.reset(createXml(file.c_str()));
}

std::u16string StringTexts::Text(std::u16string_view key) const {
    if (!m_reader) return {};
    char16_t text[kTextCapacity] = {};
    // A string_view need not end in a zero, which the bare pointer passed below requires.
    const std::u16string terminatedKey(key);
    if (!m_reader->GetResourceString(terminatedKey.c_str(), text, kTextCapacity)) return {};
    return WideFromField(text, kTextCapacity);
}

}  // namespace orvane

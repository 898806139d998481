// The texts of one language's string file, <language>/gPelmarCenter.xml of the
// string folder, read through the store library's string reader.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "OrvaneRecords.h"

namespace orvane {

class StringTexts {
public:
    // `createXml` is the store's CreateXmlClassInstance; `stringFolder` is relative to
    // the current directory. The reader it makes is deleted with this object, so this
    // object must go before the store library is unloaded.
    StringTexts(CreateXmlFn createXml, const std::filesystem::path& stringFolder, std::string_view language);

    // False when the store made no reader.
    bool Loaded() const { return m_reader != nullptr; }

    // The text of a Str_ key; empty when the key or the reader is missing.
    std::u16string Text(std::u16string_view key) const;

private:
    std::unique_ptr<XmlRW> m_reader;
};

}  // namespace orvane

#include "FollowerMenuFiles.h"

#include <array>

#include "LanguageSetting.h"
#include "ProfileLibrary.h"
#include "StringTexts.h"
#include "WideText.h"

namespace orvane {

namespace {

// the texts of the tray's menu that a client of the follower shows: its
// profile items ("Profile %d"), the following switch and the manager's two items
constexpr std::array<std::u16string_view, 4> kMenuKeys = {u"Str_TrayProfile", u"Str_TrayFollowing",
                                                          u"Str_TrayRules", u"Str_TrayOpen"};

}  // namespace

FollowerMenuFiles::FollowerMenuFiles(const std::filesystem::path& dataFolder, uint16_t vendorId,
                                     uint16_t productId, int buttonNum, CreateXmlFn createXml,
                                     const std::filesystem::path& stringFolder)
    : m_dataFolder(dataFolder),
      m_vendorId(vendorId),
      m_productId(productId),
      m_buttonNum(buttonNum),
      m_createXml(createXml),
      m_stringFolder(stringFolder) {}

std::vector<std::string> FollowerMenuFiles::LibraryProfiles() const {
    return ProfileLibrary::InDataFolder(m_dataFolder, m_vendorId, m_productId, m_buttonNum).List().Names();
}

std::vector<std::pair<std::string, std::string>> FollowerMenuFiles::MenuTexts() const {
    const StringTexts chosen(m_createXml, m_stringFolder, ReadLanguage(m_dataFolder / "Setup.ini"));
    // a language without a file, or a file without a newer key, falls back key by key
    const StringTexts english(m_createXml, m_stringFolder, "English");
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::u16string_view key : kMenuKeys) {
        std::u16string text = chosen.Text(key);
        if (text.empty()) text = english.Text(key);
        if (!text.empty()) texts.emplace_back(Utf8FromWide(key), Utf8FromWide(text));
    }
    return texts;
}

}  // namespace orvane

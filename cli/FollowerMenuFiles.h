// The follower's FollowerMenu, read from the user's files on each call: the
// profile library in the data folder, and the string file of the language
// that the data folder's Setup.ini names.
#pragma once

#include <cstdint>
#include <filesystem>

#include "FollowerMenu.h"
#include "OrvaneRecords.h"

namespace orvane {

class FollowerMenuFiles : public FollowerMenu {
public:
    // The library of the model `vendorId`:`productId` with `buttonNum`
    // buttons per profile in `dataFolder`; `createXml` is the store's string
    // reader factory, `stringFolder` the string files relative to the current
    // directory.
    FollowerMenuFiles(const std::filesystem::path& dataFolder, uint16_t vendorId, uint16_t productId,
                      int buttonNum, CreateXmlFn createXml, const std::filesystem::path& stringFolder);

    std::vector<std::string> LibraryProfiles() const override;
    std::vector<std::pair<std::string, std::string>> MenuTexts() const override;

private:
    std::filesystem::path m_dataFolder;
    uint16_t m_vendorId;
    uint16_t m_productId;
    int m_buttonNum;
    CreateXmlFn m_createXml;
    std::filesystem::path m_stringFolder;
};

}  // namespace orvane

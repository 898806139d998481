// What the profile library's dialog shows and changes: the library's profiles
// in the order of their names, the one selected, and the files skipped. Every
// change goes to the library's folder at once and the list is read back from
// it, so the dialog shows what orvanectl and the follower see.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ProfileLibrary.h"

namespace orvane {

class ProfileLibraryModel {
public:
    // The library of the model `vendorId`:`productId` in `dataFolder`.
    ProfileLibraryModel(const std::filesystem::path& dataFolder, uint16_t vendorId, uint16_t productId,
                        int buttonNum);

    // Reads the folder again; the selection stays on the same name when it is still there.
    void Reload();

    const std::vector<ProfileLibrary::Entry>& Entries() const { return m_listing.profiles; }
    // One message per library file skipped.
    const std::vector<std::string>& Problems() const { return m_listing.problems; }

    // -1 for none.
    int Selected() const { return m_selected; }
    void Select(int row);
    // The selected profile, or null.
    const LibraryProfile* SelectedProfile() const;

    // Each returns why nothing was changed, or an empty text; a change selects
    // the profile it made or renamed.
    // Stores profile `p` (from 0) of `image` as `name`, replacing one of that name.
    std::string Save(const std::vector<uint8_t>& image, int p, const std::string& name);
    std::string RenameSelected(const std::string& newName);
    std::string RemoveSelected();

private:
    std::string Finish(const std::string& problem, const std::string& selectName);
    int RowOf(const std::string& name) const;

    ProfileLibrary m_library;
    uint16_t m_vendorId;
    uint16_t m_productId;
    int m_buttonNum;
    ProfileLibrary::Listing m_listing;
    int m_selected = -1;
};

}  // namespace orvane

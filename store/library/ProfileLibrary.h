// The profile library of one model: any number of named profiles beyond the
// mouse's own, one file each in the folder Library of the model's folder in
// the data folder (LibraryProfile gives the form). New files are numbered
// (1.xml, 2.xml, ...); the name lives inside, so any name the user gives is
// safe as it stands. A file that cannot be used (damaged, of another model,
// a name another file has already) is named and skipped, and never rewritten
// or removed: the user may mend it by hand. Changes take turns with those of
// other programs through a lock on the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "LibraryProfile.h"

namespace orvane {

class ProfileLibrary {
public:
    static constexpr std::string_view kFolderName = "Library";

    // The library of the model `vendorId`:`productId` with `buttonNum`
    // buttons per profile, whose files are in `modelFolder`.
    ProfileLibrary(const std::filesystem::path& modelFolder, uint16_t vendorId, uint16_t productId,
                   int buttonNum);
    // The same for the model's folder Database/VIDvvvv_PIDpppp in `dataFolder`.
    static ProfileLibrary InDataFolder(const std::filesystem::path& dataFolder, uint16_t vendorId,
                                       uint16_t productId, int buttonNum);

    struct Entry {
        LibraryProfile profile;
        std::filesystem::path file;
    };
    struct Listing {
        std::vector<Entry> profiles;        // in the order of their names, without regard to letter case
        std::vector<std::string> problems;  // one message per file skipped

        // The profile called `name` in any letter case, or null.
        const Entry* Find(std::string_view name) const;
        // The profiles' names in their order (a menu's list: the skipped files
        // are left out, and told by orvanectl library).
        std::vector<std::string> Names() const;
    };
    Listing List() const;

    // Each change gives an empty text when done, else why nothing was changed.
    // Stores `profile` under its name, replacing the one of that name in any
    // letter case; `replaced` tells whether one was.
    std::string Save(const LibraryProfile& profile, bool& replaced) const;
    std::string Remove(std::string_view name) const;
    // Gives the profile `oldName` the name `newName`, which no other profile has.
    std::string Rename(std::string_view oldName, std::string_view newName) const;

    // Why `profile` cannot be kept in this library (its name, model or button
    // count), or an empty text.
    std::string Problem(const LibraryProfile& profile) const;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::string Write(const std::filesystem::path& file, const LibraryProfile& profile) const;
    std::filesystem::path NewFile() const;

    std::filesystem::path m_folder;
    uint16_t m_vendorId;
    uint16_t m_productId;
    int m_buttonNum;
};

}  // namespace orvane

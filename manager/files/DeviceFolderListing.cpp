/*
 * Has the store fill one flat buffer of fixed-width name slots and cuts that into strings. The
 * profile list is this listing minus the program's own names, and the existence check searches
 * that list before it asks the disk.
 */
#include "DeviceFolderListing.h"

#include <algorithm>
#include <array>

#include "DeviceRecord.h"
#include "WideText.h"

namespace orvane {

namespace {

constexpr std::array<std::u16string_view, 3> kReservedProfileNames = {u"__DeviceInfo.xml", kWorkingFile,
                                                                      kDefaultFile};

}  // namespace

bool IsReservedProfileName(std::u16string_view fileName) {
    return std::find(kReservedProfileNames.begin(), kReservedProfileNames.end(), fileName) !=
           kReservedProfileNames.end();
}

std::optional<std::vector<std::u16string>> ListDeviceFolder(const DeviceRecord& record, FolderListing listing,
                                                            int slots) {
    if (!record.Store || slots < 1) return std::nullopt;
    // Zero-filled, so a slot the store leaves untouched begins with a terminator and ends the
    // reading loop below.
    std::vector<char16_t> names(size_t(slots) * kNameSlotChars, u'\0');
    const uint8_t* image = record.Image.data();
    switch (listing) {
        case FolderListing::Profiles:
            record.Store->GetAllProfileName(image, names.data(), slots);
            break;
        case FolderListing::Firmware:
            record.Store->GetAllFirmwareName(image, names.data(), slots);
            break;
        case FolderListing::Bitmaps:
            record.Store->GetAllBitmapFileName(image, names.data(), slots);
            break;
    }
    std::vector<std::u16string> listed;
    // A listing that fills its last slot has no empty one to stop at; the test on k comes first to
    // keep the read inside the buffer.
    for (int k = 0; k < slots && names[size_t(k) * kNameSlotChars] != u'\0'; ++k)
        listed.push_back(WideFromField(names.data() + size_t(k) * kNameSlotChars, kNameSlotChars));
    return listed;
}

std::optional<std::vector<std::u16string>> ListUserProfiles(const DeviceRecord& record, int slots) {
    auto listed = ListDeviceFolder(record, FolderListing::Profiles, slots);
    // Reserved names are dropped only after reading, so they still use up slots: 50 full slots
    // holding all three yield 47 names.
    if (listed)
        std::erase_if(*listed, [](const std::u16string& name) { return IsReservedProfileName(name); });
    return listed;
}

bool UserProfileExists(const DeviceRecord& record, const std::filesystem::path& deviceFolder,
                       std::u16string_view fileName) {
    // Must come first: the disk check at the end would answer true for a reserved file that is
    // present.
    if (IsReservedProfileName(fileName)) return false;
    if (const auto listed = ListUserProfiles(record, kLookupSlots);
        listed && std::find(listed->begin(), listed->end(), fileName) != listed->end())
        return true;
    std::error_code unreadable;
    // With an error code passed, a folder that cannot be examined gives false instead of an
    // exception.
    return std::filesystem::exists(deviceFolder / Utf8FromWide(fileName), unreadable);
}

}  // namespace orvane

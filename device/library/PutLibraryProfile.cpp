/*
 * Puts one library profile into a slot of the mouse and then into the working file.
 * PutLibraryProfile rebuilds Image from the file, lays the profile over the slot, and marks pages
 * to write both from that difference and from the mouse's own checksums. The mouse is written
 * before the file is saved, so a failed transfer leaves the file unchanged. ProfileHolds tells
 * whether a slot already carries a given profile.
 */
#include "PutLibraryProfile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "MouseProtocol.h"
#include "PageLayout.h"

namespace orvane {

namespace {

size_t ProfileOffset(int buttonNum, int p) {
    return sizeof(DeviceHeader) + ProfileBytes(buttonNum) * size_t(p);
}

// The header page, which holds every profile's header, and profile p's button pages.
std::vector<int> PagesOfProfile(const DeviceRecord& record, int p) {
    std::vector<int> pages = {0};
    // With 4 pages per profile, profile 2 has pages 9 to 12 (1 + 2 * 4 + j), besides the shared
    // page 0.
    for (int j = 0; j < record.PageNum(); ++j) pages.push_back(1 + p * record.PageNum() + j);
    return pages;
}

}  // namespace

// Empty when the image ends before the profile does; ProfileHolds() relies on this to answer
// false.
std::vector<uint8_t> ProfileRecordOf(const std::vector<uint8_t>& image, int buttonNum, int p) {
    const size_t at = ProfileOffset(buttonNum, p);
    if (at + ProfileBytes(buttonNum) > image.size()) return {};
    return {image.begin() + long(at), image.begin() + long(at + ProfileBytes(buttonNum))};
}

bool ProfileHolds(const std::vector<uint8_t>& image, int buttonNum, int p,
                  const std::vector<uint8_t>& record) {
    const std::vector<uint8_t> held = ProfileRecordOf(image, buttonNum, p);
    if (held.empty() || held.size() != record.size()) return false;
    // The index belongs to the slot, not to the profile's content, so the same profile in another
    // slot must still match. The comparison starts just behind it.
    constexpr size_t kAfterIndex = offsetof(ProfileHeader, ProfileIndex) + 1;
    return std::equal(held.begin() + kAfterIndex, held.end(), record.begin() + kAfterIndex);
}

LibraryWrite PutLibraryProfile(DeviceRecord& record, PageTransfer& transfer, const DeviceCommands& commands,
                               int p, const std::vector<uint8_t>& profileRecord) {
    const int buttonNum = record.ButtonNum();
    if (p < 0 || p >= record.ProfileNum() || profileRecord.size() != ProfileBytes(buttonNum))
        return {false, 0, "the profile does not fit this model"};
    // the working file as it is now, not as this record read it earlier
    record.DiscardReferenceImage();
    record.EnsureReferenceImage();
    record.Image = *record.ReferenceImage;
    uint8_t* target = record.Image.data() + ProfileOffset(buttonNum, p);
    // Saved before the copy overwrites it: the library record carries an index of its own, and the
    // slot must keep the one it had.
    const uint8_t ownIndex = target[offsetof(ProfileHeader, ProfileIndex)];
    std::memcpy(target, profileRecord.data(), profileRecord.size());
    target[offsetof(ProfileHeader, ProfileIndex)] = ownIndex;
    int changed = transfer.DetectChanges(record);
    const auto restore = [&](std::string why) {
        record.Image = *record.ReferenceImage;
        return LibraryWrite{false, 0, std::move(why)};
    };
    if (!commands.Attached(record)) return restore("the mouse is not attached; nothing was written");
    // a write cut off earlier may have left these pages other than the working
    // file says: the mouse's checksums tell, and such a page is written again
    const PageLayout layout = record.Layout();
    for (int k : PagesOfProfile(record, p)) {
        // Pages already marked will be written anyway, so the mouse is asked just about the
        // others.
        if (record.ChangeFlags[size_t(k)]) continue;
        std::array<uint8_t, kPageBytes> page{};
        layout.Build(record.Image.data(), k, page.data());
        const std::optional<uint16_t> held = transfer.MouseChecksum(record, k);
        if (!held) return restore("the mouse did not tell its page checksums; nothing was written");
        if (*held != StoredPageChecksum(page.data(), k)) {
            record.ChangeFlags[size_t(k)] = 1;
            ++changed;
        }
    }
    // No page differs from the file and the checksums agree, so this succeeds without writing to
    // the mouse or saving.
    if (changed == 0) return {true, 0, {}};
    if (!transfer.WriteChangedPages(record))
        return restore("writing the changed pages to the mouse failed; the working file is as it was");
    if (!record.SaveProfile(kWorkingFile)) {
        // The mouse already holds the new profile, so Image is not put back as in the earlier
        // failures, and the count of changed pages is still reported.
        record.DiscardReferenceImage();
        return {false, changed, "the mouse took the profile, but the working file could not be saved"};
    }
    // The reference was read before the save and no longer matches the file, so the next use has
    // to load it again.
    record.DiscardReferenceImage();
    return {true, changed, {}};
}

}  // namespace orvane

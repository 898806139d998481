/*
 * Merges profiles changed in the working file into the open image by a three-way comparison.
 * ReferenceImage is the file now, WorkingAsKnown the file as last accounted for, and Image the
 * user's state. TakeOutsideWrites sorts the changed profiles into taken and conflicting; the two
 * settling calls then bring WorkingAsKnown up to date, so a settled profile is not reported again.
 */
#include "OutsideWrites.h"

#include <algorithm>

namespace orvane {

namespace {

// An image too short to hold the profile counts as different, which also keeps the comparison
// inside both vectors.
bool SameProfile(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t at, size_t bytes) {
    return a.size() >= at + bytes && b.size() >= at + bytes &&
           std::equal(a.begin() + long(at), a.begin() + long(at + bytes), b.begin() + long(at));
}

size_t ProfileAt(const DeviceRecord& record, int p) {
    return sizeof(DeviceHeader) + ProfileBytes(record.ButtonNum()) * size_t(p);
}

}  // namespace

OutsideWrites TakeOutsideWrites(DeviceRecord& record) {
    OutsideWrites outside;
    // a working file that does not load whole is nobody's write: taking its
    // profiles would put what a damaged file reads as into the mouse
    if (!record.CheckProfile(kWorkingFile)) return outside;
    record.EnsureReferenceImage();
    const std::vector<uint8_t>& now = *record.ReferenceImage;
    if (record.WorkingAsKnown.size() != now.size() || record.Image.size() != now.size()) {
        record.WorkingAsKnown = now;  // nothing known to compare with
        return outside;
    }
    const size_t bytes = ProfileBytes(record.ButtonNum());
    for (int p = 0; p < record.ProfileNum(); ++p) {
        const size_t at = ProfileAt(record, p);
        if (SameProfile(now, record.WorkingAsKnown, at, bytes)) continue;
        // The file has changed here. If Image still equals the known state, the user has no edits
        // to lose; otherwise it is a conflict, even when both sides made the same change.
        if (SameProfile(record.Image, record.WorkingAsKnown, at, bytes)) {
            TakeWorkingProfile(record, p);
            outside.taken.push_back(p);
        } else {
            outside.conflicting.push_back(p);
        }
    }
    return outside;
}

// Image is not touched: once the known state matches the file, the difference left in Image counts
// as the user's edit alone.
void KeepOwnProfile(DeviceRecord& record, int p) {
    if (!record.ReferenceImage) return;
    const size_t at = ProfileAt(record, p);
    const size_t bytes = ProfileBytes(record.ButtonNum());
    if (record.ReferenceImage->size() < at + bytes || record.WorkingAsKnown.size() < at + bytes) return;
    std::copy_n(record.ReferenceImage->begin() + long(at), bytes, record.WorkingAsKnown.begin() + long(at));
}

void TakeWorkingProfile(DeviceRecord& record, int p) {
    KeepOwnProfile(record, p);
    if (!record.ReferenceImage) return;
    const size_t at = ProfileAt(record, p);
    const size_t bytes = ProfileBytes(record.ButtonNum());
    if (record.ReferenceImage->size() < at + bytes || record.Image.size() < at + bytes) return;
    std::copy_n(record.ReferenceImage->begin() + long(at), bytes, record.Image.begin() + long(at));
}

}  // namespace orvane

// What the manager does before it writes: profiles another program put into
// the working file while the window was open (the follower putting a library
// profile into a library slot) come into the image, so that the window never
// writes their stale pages back; where the user has unapplied edits of such a
// profile, the caller asks which side stays.
#pragma once

#include <vector>

#include "DeviceRecord.h"

namespace orvane {

struct OutsideWrites {
    std::vector<int> taken;        // profiles (from 0) the image took from the working file
    std::vector<int> conflicting;  // profiles changed on both sides; the image keeps the user's
};

// Loads the working file as it is now into ReferenceImage (unless it is
// there) and compares it, profile by profile, with WorkingAsKnown. A profile
// that differs there comes into Image when the user left it as it was known,
// and becomes known so; otherwise it is conflicting, and stays so until the
// caller settles it with one of the two calls below.
OutsideWrites TakeOutsideWrites(DeviceRecord& record);

// Profile `p` of Image becomes the working file's (ReferenceImage), the
// user's edits of it given up.
void TakeWorkingProfile(DeviceRecord& record, int p);
// Profile `p` of Image stays the user's, to be written over the working file's.
void KeepOwnProfile(DeviceRecord& record, int p);

}  // namespace orvane

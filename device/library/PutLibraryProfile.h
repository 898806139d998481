// The one way a library profile reaches the mouse, for orvanectl, the follower,
// the manager and the tray alike: the working file's configuration with one
// profile replaced, only the pages that differ written, and the working file
// saved after the last of them, so that the mouse and the working file stay
// equal and a write cut off never leaves the working file claiming pages the
// mouse did not take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageTransfer.h"

namespace orvane {

// Profile `p`'s records in `image` (one ProfileHeader and its ButtonHeaders).
std::vector<uint8_t> ProfileRecordOf(const std::vector<uint8_t>& image, int buttonNum, int p);

// True when profile `p` of `image` holds `record`: every byte but the
// profile's own number (ProfileIndex), which stays the profile's wherever the
// record goes.
bool ProfileHolds(const std::vector<uint8_t>& image, int buttonNum, int p,
                  const std::vector<uint8_t>& record);

struct LibraryWrite {
    bool done = false;
    int pagesWritten = 0;
    std::string why;  // when not done
};

// Puts `record` into profile `p` (from 0) of the mouse. The record's Image
// becomes the working file's configuration with profile p replaced (its
// ProfileIndex kept); the pages that differ from the working file, and those
// of profile p and the header page whose checksum on the mouse differs (a
// write cut off earlier), are written and the working file is saved. Nothing
// is written when the mouse's profile p holds the record already. When the mouse is absent or a write fails,
// the working file is left as it was: the mouse then differs from it, which the next start reconciles. The
// caller holds the mouse's lock.
LibraryWrite PutLibraryProfile(DeviceRecord& record, PageTransfer& transfer, const DeviceCommands& commands,
                               int p, const std::vector<uint8_t>& profileRecord);

}  // namespace orvane

// Downloading a logo page into one profile or every profile of the mouse.
#pragma once

#include "LogoPage.h"

namespace orvane {

class DeviceCommands;
class DeviceRecord;
class PageTransfer;

// The profile choice that stands for every profile.
inline constexpr int kAllProfiles = 255;

// Writes `page` as the logo of profile `choice` (1 to ProfileNum) or, for
// kAllProfiles, of every profile, then activates the chosen profile, or
// `currentProfile` after all, so the mouse shows the new logo. Every write is
// tried even when one fails. Returns true when every write and the profile
// switch went through; false without traffic for a choice the model lacks.
bool DownloadPersonalLogo(PageTransfer& transfer, const DeviceCommands& commands, DeviceRecord& record,
                          const LogoPage& page, int choice, int currentProfile);

}  // namespace orvane

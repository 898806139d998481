/*
 * Writes one logo page to the page of each chosen profile, then switches the active profile.
 */
#include "PersonalLogo.h"

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageTransfer.h"

namespace orvane {

bool DownloadPersonalLogo(PageTransfer& transfer, const DeviceCommands& commands, DeviceRecord& record,
                          const LogoPage& page, int choice, int currentProfile) {
    const int profiles = record.ProfileNum();
    const bool all = choice == kAllProfiles;
    if (!all && (choice < 1 || choice > profiles)) return false;

    bool written = true;
    // Choices count from 1, pages and profile indexes from 0: choice 3 writes page 34 and
    // activates profile 2.
    const int first = all ? 0 : choice - 1;
    const int last = all ? profiles - 1 : choice - 1;
    for (int profile = first; profile <= last; ++profile) {
        if (!transfer.WritePage(record, page.data(), kFirstLogoPage + profile)) written = false;
    }
    // Called before the results are combined, so a failed write does not skip the switch.
    const bool switched = commands.SetActiveProfile(record, all ? currentProfile : choice - 1);
    return written && switched;
}

}  // namespace orvane

#include "MouseReconciliation.h"

#include <algorithm>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageTransfer.h"

namespace orvane {

namespace {

int ActiveProfile(const DeviceCommands& commands, DeviceRecord& record,
                  const ReconciliationDialogue& dialogue, int currentProfile) {
    int selected = currentProfile;
    dialogue.busy([&] {
        if (const auto active = commands.GetActiveProfile(record))
            selected = *active >= 0 && *active < record.ProfileNum() ? *active : 0;
    });
    return selected;
}

}  // namespace

std::optional<int> ReconcileWithMouse(PageTransfer& transfer, const DeviceCommands& commands,
                                      DeviceRecord& record, const ReconciliationDialogue& dialogue,
                                      int currentProfile) {
    if (!record.WorkingFileAtStart) {
        // there is no applied configuration to compare with or to write: the
        // mouse's own is the truth, and nothing is written to it
        bool read = false;
        dialogue.busy([&] { read = transfer.ReadDevice(record); });
        if (read) {
            record.SaveProfile(kWorkingFile);
            record.DiscardReferenceImage();
        }
        return ActiveProfile(commands, record, dialogue, currentProfile);
    }
    bool same = false;
    dialogue.busy([&] { same = transfer.CompareChecksums(record); });
    if (!same) {
        const std::optional<bool> readMouse = dialogue.askReadMouse();
        if (!readMouse) return std::nullopt;
        if (*readMouse) {
            bool read = false;
            dialogue.busy([&] { read = transfer.ReadDevice(record); });
            if (read) {
                record.SaveProfile(kWorkingFile);
                record.DiscardReferenceImage();
            } else {
                // the store fills only what a profile file holds; whatever else the
                // broken read left in the image must not reach the mouse
                std::fill(record.Image.begin(), record.Image.end(), 0);
                const bool reloaded = bool(record.LoadProfile(kWorkingFile));
                record.DiscardReferenceImage();
                // a working file damaged since the comparison must not reach the mouse as zeros
                if (reloaded) {
                    record.SetAllChangeFlags();
                    dialogue.busy([&] { transfer.WriteChangedPages(record); });
                }
                dialogue.tellReadFailed();
            }
        } else {
            dialogue.busy([&] {
                record.SetAllChangeFlags();
                transfer.WriteChangedPages(record);
            });
        }
    }
    return ActiveProfile(commands, record, dialogue, currentProfile);
}

}  // namespace orvane

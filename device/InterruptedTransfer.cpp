/*
 * Takes the mouse's lock and, when the previous holder died, completes any segment it left open by
 * sending empty reports. This happens before the lock is returned, so the caller's own first
 * report comes after them.
 */
#include "InterruptedTransfer.h"

#include "MouseProtocol.h"
#include "PreciseSleeper.h"

namespace orvane {

void FinishInterruptedTransfer(const HidEntryPoints& hid, DeviceAddress address, Sleeper& sleeper) {
    if (!hid.SetReport) return;
    sleeper.Pause(kFirstSegmentHeaderPauseMs);
    for (int i = 0; i < kDataReportsPerSegment; ++i) {
        // Built anew each round because SetReport takes a writable buffer; the bytes after the
        // identifier are zero.
        Report empty{kReportId};
        hid.SetReport(address.vendor, address.product, empty.data());
        sleeper.Pause(kReportPauseMs);
    }
}

std::optional<MouseLock> TakeMouse(const HidEntryPoints& hid, DeviceAddress model, const std::string& holder,
                                   std::chrono::milliseconds wait, std::string& whyNot) {
    auto lock = MouseLock::Acquire(model, holder, wait, whyNot);
    if (lock && lock->HolderDied()) {
        PreciseSleeper sleeper;
        FinishInterruptedTransfer(hid, model, sleeper);
    }
    return lock;
}

std::optional<MouseLock> TakeMouse(const HidEntryPoints& hid, DeviceAddress model, const std::string& holder,
                                   std::string& whyNot) {
    return TakeMouse(hid, model, holder, MouseLock::ConfiguredWait(), whyNot);
}

}  // namespace orvane

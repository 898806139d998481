#include "InterruptedTransfer.h"

#include "MouseProtocol.h"

namespace orvane {

void FinishInterruptedTransfer(const HidEntryPoints& hid, DeviceAddress address, Sleeper& sleeper) {
    if (!hid.SetReport) return;
    sleeper.Pause(kFirstSegmentHeaderPauseMs);
    for (int i = 0; i < kDataReportsPerSegment; ++i) {
        Report empty{kReportId};
        hid.SetReport(address.vendor, address.product, empty.data());
        sleeper.Pause(kReportPauseMs);
    }
}

}  // namespace orvane

#include "RecordedEntryPoints.h"

#include <atomic>

#include "MouseProtocol.h"

namespace orvane {

namespace {

// entry points are plain functions, so the one recording of the process is
// found here
HidEntryPoints g_inner;
std::atomic<ReportRecording*> g_recording{nullptr};

int RecordedExist(uint16_t vendorId, uint16_t productId, uint8_t* report8) {
    return g_inner.IsDeviceExist(vendorId, productId, report8);
}

// Makes the call under the recording's turn and hands the report as sent, the
// buffer after the call and the outcome to `write`.
template <class Write>
int RecordedCall(HidReportFn call, uint16_t vendorId, uint16_t productId, uint8_t* report8, Write write) {
    ReportRecording& recording = *g_recording;
    std::lock_guard turn(recording.Turn());
    Report sent{};
    if (report8) std::copy(report8, report8 + sent.size(), sent.begin());
    const int result = call(vendorId, productId, report8);
    if (report8) write(recording, DeviceAddress{vendorId, productId}, sent, report8, result != 0);
    return result;
}

int RecordedSet(uint16_t vendorId, uint16_t productId, uint8_t* report8) {
    return RecordedCall(g_inner.SetReport, vendorId, productId, report8,
                        [](ReportRecording& recording, DeviceAddress address, const Report& sent,
                           const uint8_t*, bool ok) { recording.Set(address, sent.data(), ok); });
}

int RecordedGet(uint16_t vendorId, uint16_t productId, uint8_t* report8) {
    return RecordedCall(
        g_inner.GetReport, vendorId, productId, report8,
        [](ReportRecording& recording, DeviceAddress address, const Report& sent, const uint8_t* answer,
           bool ok) { recording.Get(address, sent.data(), answer, ok); });
}

}  // namespace

HidEntryPoints RecordThrough(const HidEntryPoints& inner, ReportRecording& recording) {
    if (!inner.Complete()) return inner;
    g_inner = inner;
    g_recording = &recording;
    return {RecordedExist, RecordedSet, RecordedGet};
}

}  // namespace orvane

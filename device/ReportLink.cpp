/*
 * Binds the HID entry points to one vendor and product pair, copied at Open, so a later change of
 * the record's DeviceID does not reach an open link. A zero from an entry point becomes false.
 */
#include "ReportLink.h"

#include "DeviceRecord.h"

namespace orvane {

std::optional<ReportLink> ReportLink::Open(const HidEntryPoints& hid, const DeviceRecord& record) {
    const std::optional<DeviceAddress> address = record.DeviceID.Get();
    if (!address || !hid.Complete()) return std::nullopt;
    return ReportLink(hid, *address);
}

bool ReportLink::Send(Report report) const {
    return m_hid.SetReport(m_address.vendor, m_address.product, report.data()) != 0;
}

bool ReportLink::Receive(Report& request) const {
    return m_hid.GetReport(m_address.vendor, m_address.product, request.data()) != 0;
}

bool ReportLink::Ask(const Report& command, Report& answer) const {
    if (!Send(command)) return false;
    // The request is built in `answer` itself, where Receive replaces it; after a failed Send
    // `answer` is untouched.
    answer = AnswerRequest(command);
    return Receive(answer);
}

bool ReportLink::Attached() const {
    Report scratch{};
    return m_hid.IsDeviceExist(m_address.vendor, m_address.product, scratch.data()) != 0;
}

}  // namespace orvane

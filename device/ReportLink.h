#pragma once

#include <optional>

#include "DeviceAddress.h"
#include "HidEntryPoints.h"
#include "MouseProtocol.h"

namespace orvane {

class DeviceRecord;

// One operation's line to the mouse: the entry points and the identifiers the
// record's DeviceID held when the operation began.
class ReportLink {
public:
    // None when the record has no DeviceID or an entry point is missing.
    static std::optional<ReportLink> Open(const HidEntryPoints& hid, const DeviceRecord& record);

    bool Send(Report report) const;
    // Sends `request` as the read request and leaves the mouse's answer in it.
    bool Receive(Report& request) const;
    // Sends a command, then reads its answer with the command bytes repeated.
    bool Ask(const Report& command, Report& answer) const;
    bool Attached() const;
    DeviceAddress Address() const { return m_address; }

private:
    ReportLink(const HidEntryPoints& hid, DeviceAddress address) : m_hid(hid), m_address(address) {}

    HidEntryPoints m_hid;
    DeviceAddress m_address;
};

}  // namespace orvane

#include "DeviceCommands.h"

#include "DeviceRecord.h"
#include "ReportLink.h"

namespace orvane {

namespace {

std::optional<Report> Ask(const HidEntryPoints& hid, const DeviceRecord& record, uint8_t command,
                          uint8_t argument = 0) {
    const auto link = ReportLink::Open(hid, record);
    Report answer;
    if (!link || !link->Ask(ControlReport(command, argument), answer)) return std::nullopt;
    return answer;
}

}  // namespace

bool DeviceCommands::Attached(const DeviceRecord& record) const {
    const auto link = ReportLink::Open(m_hid, record);
    return link && link->Attached();
}

bool DeviceCommands::SetActiveProfile(const DeviceRecord& record, int profileIndex) const {
    const auto link = ReportLink::Open(m_hid, record);
    // The index travels as one byte, so it must lie within 0 to 255.
    return link && link->Send(ControlReport(kSetActiveProfile, uint8_t(profileIndex)));
}

std::optional<int> DeviceCommands::GetActiveProfile(const DeviceRecord& record) const {
    const auto answer = Ask(m_hid, record, kGetActiveProfile);
    if (!answer) return std::nullopt;
    return (*answer)[3];
}

std::optional<uint16_t> DeviceCommands::GetPageChecksum(const DeviceRecord& record, int page) const {
    const auto answer = Ask(m_hid, record, kGetPageChecksum, uint8_t(page));
    if (!answer) return std::nullopt;
    return uint16_t((*answer)[3] | (*answer)[4] << 8);
}

std::optional<DeviceVersions> DeviceCommands::GetVersions(const DeviceRecord& record) const {
    const auto answer = Ask(m_hid, record, kGetVersions);
    if (!answer) return std::nullopt;
    return DeviceVersions{(*answer)[3], (*answer)[4]};
}

std::optional<DeviceAddress> DeviceCommands::GetIdentity(const DeviceRecord& record) const {
    const auto answer = Ask(m_hid, record, kGetIdentity);
    if (!answer) return std::nullopt;
    // Identifiers arrive high byte first, unlike the little-endian records: bytes 0x12, 0x34 give
    // 0x1234.
    return DeviceAddress{uint16_t((*answer)[3] << 8 | (*answer)[4]),
                         uint16_t((*answer)[5] << 8 | (*answer)[6])};
}

}  // namespace orvane

#pragma once

#include <array>
#include <map>

#include "DeviceAddress.h"
#include "MouseProtocol.h"
#include "RecordingHid.h"

namespace orvane::test {

// Answers a RecordingHid's read requests the way a mouse would, from the
// commands recorded before them: data reports of segment reads and the answers
// of the control queries. Pages not given read as zeros.
class MouseAnswers {
public:
    using Page = std::array<uint8_t, kPageBytes>;

    explicit MouseAnswers(const RecordingHid& hid) : m_hid(hid) {}

    std::map<int, Page> pages;
    DeviceAddress identity{0x1209, 0x0001};
    uint8_t hardware = 0x11, firmware = 0x22, activeProfile = 0;
    std::map<int, uint16_t> checksums;  // page -> answer; pages not given answer their own checksum

    bool operator()(Report& report) const;

private:
    const RecordingHid& m_hid;
};

}  // namespace orvane::test

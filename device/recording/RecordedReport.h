#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "DeviceAddress.h"
#include "MouseProtocol.h"

namespace orvane {

// One line of a recording: a report as it went to the mouse and how it ended.
struct RecordedReport {
    enum class Kind { Set, Get };

    int64_t timeUs = 0;   // since the recording began
    bool loader = false;  // sent to the firmware loader rather than the mouse
    DeviceAddress address;
    Kind kind = Kind::Set;
    Report report{};  // for a get: the request
    bool ok = false;
    Report answer{};  // a get's answer, when ok
};

// The reports of a recording, in order; none with `error` naming the first
// line that is not understood. Comment lines (#) and empty lines are skipped.
std::optional<std::vector<RecordedReport>> ParseRecording(std::istream& in, std::string& error);

}  // namespace orvane

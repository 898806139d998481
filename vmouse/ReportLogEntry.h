#pragma once

#include <cstdint>

#include "MouseProtocol.h"

namespace orvane {

// One report as the virtual mouse received it.
struct ReportLogEntry {
    enum class Kind { Set, Get };

    int64_t arrivalUs = 0;  // since the mouse started
    Kind kind = Kind::Set;
    Report report{};    // for a get: the request as it arrived
    int64_t gapUs = 0;  // since the previous report
    int requiredPauseMs = 0;
    bool early = false;
    bool refused = false;  // turned away because it came early (strict mode)
    bool failed = false;   // failed by an injected fault
};

struct ReportCounters {
    int reports = 0;
    int sets = 0;
    int gets = 0;
    int early = 0;
    int refused = 0;
    int failed = 0;
};

}  // namespace orvane

#pragma once

#include <cstdint>

namespace orvane::tamsel {

// How one feature-report call on an open interface ended. NodeGone is the
// kernel's answer that the device behind the node has left before the report
// was sent, so the mouse never saw it; after Failed the report may have
// reached the mouse.
enum class ReportOutcome { Done, NodeGone, Failed };

// An open HID interface that carries the configuration report. Each call
// takes an 8-byte report buffer whose byte 0 is the report identifier.
class FeatureNode {
public:
    virtual ~FeatureNode() = default;
    virtual ReportOutcome SetFeature(const uint8_t* report8) = 0;
    // On Done the buffer holds the mouse's answer.
    virtual ReportOutcome GetFeature(uint8_t* report8) = 0;
};

}  // namespace orvane::tamsel

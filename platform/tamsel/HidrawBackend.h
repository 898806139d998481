#pragma once

#include <cstdint>
#include <memory>

#include "MouseInterfaces.h"
#include "ReportBackend.h"

namespace orvane::tamsel {

// Real mice. The interface that carries the configuration report is kept open
// between calls and opened again after any failure. A mouse unplugged and
// plugged in again since the last call has left that node behind: a set report
// that finds it gone is sent once more on the interface found anew by the
// identifiers, since it never left this computer. A get report that finds the
// node gone is not repeated: it asks for the answer to the set before it,
// which went to the mouse that left, not to the one that came back.
class HidrawBackend : public ReportBackend {
public:
    explicit HidrawBackend(std::unique_ptr<MouseInterfaces> interfaces)
        : m_interfaces(std::move(interfaces)) {}

    bool Exists(uint16_t vendorId, uint16_t productId) override;
    bool SetReport(uint16_t vendorId, uint16_t productId, const uint8_t* report8) override;
    bool GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report8) override;

private:
    bool Kept(uint16_t vendorId, uint16_t productId) const;
    // Keeps the node of these identifiers or opens theirs; false when none opens.
    bool Open(uint16_t vendorId, uint16_t productId);
    // Closes the node after a failure; true on Done.
    bool Finish(ReportOutcome outcome);

    std::unique_ptr<MouseInterfaces> m_interfaces;
    std::unique_ptr<FeatureNode> m_node;
    uint16_t m_vendorId = 0;
    uint16_t m_productId = 0;
};

}  // namespace orvane::tamsel

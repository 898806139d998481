/*
 * Carries reports to a real mouse over one node that stays open between calls and is remembered
 * with its identifiers. A report call goes through Open, then the node, then Finish, which drops
 * the node on anything but Done so that the next call opens afresh.
 */
#include "HidrawBackend.h"

namespace orvane::tamsel {

bool HidrawBackend::Kept(uint16_t vendorId, uint16_t productId) const {
    return m_node && m_vendorId == vendorId && m_productId == productId;
}

bool HidrawBackend::Open(uint16_t vendorId, uint16_t productId) {
    if (Kept(vendorId, productId)) return true;
    m_node = m_interfaces->OpenConfigurationInterface(vendorId, productId);
    m_vendorId = vendorId;
    m_productId = productId;
    return m_node != nullptr;
}

bool HidrawBackend::Finish(ReportOutcome outcome) {
    if (outcome != ReportOutcome::Done) m_node.reset();
    return outcome == ReportOutcome::Done;
}

bool HidrawBackend::Exists(uint16_t vendorId, uint16_t productId) {
    return m_interfaces->Exists(vendorId, productId);
}

bool HidrawBackend::SetReport(uint16_t vendorId, uint16_t productId, const uint8_t* report8) {
    // Asked before Open, after which Kept would be true for a newly opened node too.
    const bool kept = Kept(vendorId, productId);
    if (!Open(vendorId, productId)) return false;
    ReportOutcome outcome = m_node->SetFeature(report8);
    // a node opened for this very call that is gone already means the mouse
    // is leaving now, not that it came back
    if (outcome == ReportOutcome::NodeGone && kept) {
        // Without this reset Open would find the departed node still kept and return it again.
        m_node.reset();
        if (!Open(vendorId, productId)) return false;
        outcome = m_node->SetFeature(report8);
    }
    return Finish(outcome);
}

bool HidrawBackend::GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report8) {
    if (!Open(vendorId, productId)) return false;
    return Finish(m_node->GetFeature(report8));
}

}  // namespace orvane::tamsel

/*
 * Choosing records nothing: the caller reports a filled slot through Used, or the next call picks
 * the same one again.
 */
#include "LibrarySlotChoice.h"

namespace orvane {

int LibrarySlotChoice::Choose(const std::vector<int>& slots,
                              const std::function<bool(int slot)>& holds) const {
    for (int slot : slots)
        if (holds(slot)) return slot;
    int oldest = 0;
    uint64_t oldestUse = UINT64_MAX;
    for (int slot : slots) {
        const auto use = m_lastUse.find(slot);
        // Used counts from 1, so 0 puts a never-filled slot first.
        const uint64_t when = use == m_lastUse.end() ? 0 : use->second;
        if (when < oldestUse) {
            oldest = slot;
            oldestUse = when;
        }
    }
    return oldest;
}

}  // namespace orvane

// Which of the library slots takes a library profile for the follower: a slot
// that holds it already, else the one it filled longest ago (one it never
// filled before any other, the lowest number first).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace orvane {

class LibrarySlotChoice {
public:
    // The slot (from 1) of `slots` for a profile that `holds` tells the slots
    // holding; 0 when there are no slots.
    int Choose(const std::vector<int>& slots, const std::function<bool(int slot)>& holds) const;
    // `slot` took or showed a library profile now.
    void Used(int slot) { m_lastUse[slot] = ++m_clock; }

private:
    std::map<int, uint64_t> m_lastUse;
    uint64_t m_clock = 0;
};

}  // namespace orvane

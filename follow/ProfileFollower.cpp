/*
 * Remembers the last application that counts and whether its rule was applied, so returning to it
 * from the manager applies nothing again.
 */
#include "ProfileFollower.h"

#include "ManagerWindow.h"

namespace orvane {

ProfileFollower::Settle ProfileFollower::FocusMoved(const FocusIds& ids) {
    if (ids.empty() || IsManagerWindow(ids)) return m_settled ? Settle::Keep : Settle::Stop;
    if (ids != m_application) {
        m_application = ids;
        m_settled = false;
    }
    return m_settled ? Settle::Keep : Settle::Restart;
}

std::optional<int> ProfileFollower::Settled() {
    if (m_application.empty() || m_settled) return std::nullopt;
    // Set before the lookup, so a rule that keeps the mouse also counts as applied.
    m_settled = true;
    const std::optional<int> profile = m_rules.ProfileFor(m_application);
    if (!profile || profile == m_mouseHolds) return std::nullopt;
    return profile;
}

}  // namespace orvane

#include "ProfileFollower.h"

#include "ManagerWindow.h"

namespace orvane {

void ProfileFollower::SetRules(FollowRules rules) {
    const bool changed = rules.ProfileFor(m_application) != m_rules.ProfileFor(m_application);
    m_rules = std::move(rules);
    if (changed) m_applied = false;
}

ProfileFollower::Settle ProfileFollower::FocusMoved(const FocusIds& ids) {
    if (ids == m_inFocus) return Settle::Keep;
    m_inFocus = ids;
    if (ids.empty() || IsManagerWindow(ids)) return m_settled ? Settle::Keep : Settle::Stop;
    if (ids != m_application) {
        m_application = ids;
        m_settled = false;
        m_applied = false;
    }
    return m_settled ? Settle::Keep : Settle::Restart;
}

std::optional<int> ProfileFollower::Due() {
    if (!m_settled || m_applied || !ApplicationInFocus()) return std::nullopt;
    const std::optional<int> profile = m_rules.ProfileFor(m_application);
    if (!profile || profile == m_mouseHolds) {
        m_applied = true;
        m_ruled = m_application;
        return std::nullopt;
    }
    return profile;
}

}  // namespace orvane

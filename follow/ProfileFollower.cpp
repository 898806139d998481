/*
 * Decides what is due from the focus, the rules and two flags. FocusMoved clears both flags for a
 * new application; after Settled, Due gives its target until the applied flag is set.
 */
#include "ProfileFollower.h"

#include "ManagerWindow.h"

namespace orvane {

namespace {

// What `rules` give the application: nothing for keep.
std::optional<RuleTarget> TargetFor(const FollowRules& rules, const FocusIds& application) {
    const auto choice = rules.ChoiceFor(application);
    if (!choice) return std::nullopt;
    return RuleTarget{choice->profile, choice->library};
}

bool SameTarget(const std::optional<RuleTarget>& a, const std::optional<RuleTarget>& b) {
    if (!a || !b) return !a == !b;
    return a->profile == b->profile && a->library == b->library;
}

}  // namespace

void ProfileFollower::SetRules(FollowRules rules) {
    // Must run before m_rules is replaced, as it compares both answers.
    const bool changed = !SameTarget(TargetFor(rules, m_application), TargetFor(m_rules, m_application));
    m_rules = std::move(rules);
    if (changed) m_applied = false;
}

ProfileFollower::Settle ProfileFollower::FocusMoved(const FocusIds& ids) {
    if (ids == m_inFocus) return Settle::Keep;
    m_inFocus = ids;
    // m_application stays as it was, so coming back from such a window to a settled application
    // neither waits nor applies its rule again.
    if (ids.empty() || IsManagerWindow(ids)) return m_settled ? Settle::Keep : Settle::Stop;
    if (ids != m_application) {
        m_application = ids;
        m_settled = false;
        m_applied = false;
    }
    // A return to an application that had not settled starts the full wait again.
    return m_settled ? Settle::Keep : Settle::Restart;
}

std::optional<RuleTarget> ProfileFollower::Due() {
    if (!m_settled || m_applied || !ApplicationInFocus()) return std::nullopt;
    const std::optional<RuleTarget> target = TargetFor(m_rules, m_application);
    // whether a library profile is in the mouse already only the working file tells
    if (!target || (target->library.empty() && target->profile == m_mouseHolds)) {
        m_applied = true;
        m_ruled = m_application;
        return std::nullopt;
    }
    return target;
}

}  // namespace orvane

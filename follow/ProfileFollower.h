// The follower's decisions, without clocks or descriptors: which profile the
// mouse is to take when the focus settles on an application, and when no
// report is needed. The loop around it (FollowerLoop) waits, times and sends.
#pragma once

#include <optional>

#include "FocusSource.h"
#include "FollowRules.h"

namespace orvane {

class ProfileFollower {
public:
    explicit ProfileFollower(FollowRules rules) : m_rules(std::move(rules)) {}

    // The rules were read again. When they give the settled application
    // another profile than the old ones did, its rule is due again at once
    // (Due), without waiting for the focus to move; else a profile chosen with
    // the mouse's button stands.
    void SetRules(FollowRules rules);

    enum class Settle { Keep, Restart, Stop };
    // The focus source woke: what becomes of the settle time. Only another
    // application in focus starts it again (a window retitling itself, or a
    // second window of the same application, changes nothing); it stops when
    // the focus leaves an application not settled yet for the manager's own
    // windows or a window without an id, which count as no application and
    // switch nothing.
    Settle FocusMoved(const FocusIds& ids);
    // The focus has stayed on one application for the settle time: its rule is
    // due (Due).
    void Settled() { m_settled = !m_application.empty(); }
    // The profile (from 1) or library profile to send now, while the settled
    // application has the focus and its rule is not applied; none when nothing
    // is due, or when its rule keeps the mouse as it is or the mouse holds that
    // profile already (the rule then counts as applied). Stays due until
    // Applied, so a switch that found the mouse busy is made when it is free.
    std::optional<RuleTarget> Due();
    // The mouse took `profile`, sent for the due rule (for a library profile,
    // the library slot that took it).
    void Applied(int profile) {
        m_mouseHolds = profile;
        m_applied = true;
        m_ruled = m_application;
    }
    // Sending the due rule failed with the mouse there: it waits for the next
    // focus change rather than failing again and again.
    void Abandon() { m_applied = true; }
    // The mouse announced that its own button chose `profile` (from 1). It
    // stands until the focus moves to another application.
    void MouseHolds(int profile) {
        if (profile != m_mouseHolds) m_ruled.clear();
        m_mouseHolds = profile;
    }
    // The mouse came (back), or left: what it holds is unknown until it is asked
    // or set, and the settled application's rule is due again once the mouse is there.
    void ForgetMouse() {
        m_mouseHolds.reset();
        m_applied = false;
        m_ruled.clear();
    }

    // The user chose `profile` (from 1) through the follower, which set it: it
    // stands until the focus moves to another application, also where the
    // rule of the application in focus was still due or settling.
    void UserChose(int profile) {
        m_mouseHolds = profile;
        m_applied = true;
        m_ruled.clear();
    }
    // Following resumes: the settled application's rule is due again, even
    // where a profile chosen meanwhile stood.
    void Reapply() { m_applied = false; }

    const FocusIds& Application() const { return m_application; }
    // The application whose rule decided the mouse's profile last: it sent the
    // profile, or found it right as it was (the rule keeps the mouse as it is,
    // or the mouse held its profile already). Empty once the user, the mouse's
    // button or a re-plug decided it instead.
    const FocusIds& Ruled() const { return m_ruled; }
    const FollowRules& Rules() const { return m_rules; }
    // The profile (from 1) the mouse holds as far as the follower knows.
    std::optional<int> MouseProfile() const { return m_mouseHolds; }

private:
    bool ApplicationInFocus() const { return !m_application.empty() && m_inFocus == m_application; }

    FollowRules m_rules;
    FocusIds m_inFocus;      // what the focus source said last
    FocusIds m_application;  // the last application with an id that had the focus
    bool m_settled = false;  // m_application kept the focus for the settle time
    bool m_applied = false;  // its rule was applied
    FocusIds m_ruled;
    std::optional<int> m_mouseHolds;
};

}  // namespace orvane

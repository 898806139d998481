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

    void SetRules(FollowRules rules) { m_rules = std::move(rules); }

    enum class Settle { Keep, Restart, Stop };
    // The focus moved: what becomes of the settle time. It starts again when an
    // application whose rule is not applied yet has the focus, and stops when
    // the focus leaves it for the manager's own windows or a window without an
    // id, which count as no application and switch nothing.
    Settle FocusMoved(const FocusIds& ids);
    // The focus has stayed on one application for the settle time: the profile
    // (from 1) to send, or none when its rule keeps the mouse as it is or the
    // mouse holds that profile already.
    std::optional<int> Settled();
    // The mouse holds `profile` (from 1): we set it, or the mouse announced that
    // its own button chose it. It stands until the focus moves to another
    // application.
    void MouseHolds(int profile) { m_mouseHolds = profile; }
    // The mouse came (back), or left: what it holds is unknown until it is asked
    // or set, and the application in focus has its rule applied again (Settled)
    // once the mouse is there.
    void ForgetMouse() {
        m_mouseHolds.reset();
        m_settled = false;
    }

    const FocusIds& Application() const { return m_application; }

private:
    FollowRules m_rules;
    FocusIds m_application;  // the last application with an id that had the focus
    bool m_settled = false;  // the rule for m_application was applied
    std::optional<int> m_mouseHolds;
};

}  // namespace orvane

#include "FollowerSession.h"

#include <cstdlib>

namespace orvane::bench {

namespace {

constexpr auto kActivationTimeout = std::chrono::seconds(2);

struct Application {
    const char* instance;
    int profile;
};
constexpr Application kApplications[2] = {{"orvane-bench-two", 2}, {"orvane-bench-three", 3}};

}  // namespace

std::optional<X11Desktop::Activation> FollowerSession::Activate(int application) {
    return m_desktop.Activate(m_windows[application], kActivationTimeout);
}

int FollowerSession::ProfileOf(int application) { return kApplications[application].profile; }

bool FollowerSession::Start(std::string& error) {
    if (!m_desktop.Open(error)) return false;
    for (int i = 0; i < 2; ++i) {
        const auto window = m_desktop.AddWindow(kApplications[i].instance, "OrvaneBench", error);
        if (!window) return false;
        m_windows[i] = *window;
    }
    ::unsetenv("WAYLAND_DISPLAY");
    if (!m_follower.Start({{kApplications[0].instance, kApplications[0].profile},
                           {kApplications[1].instance, kApplications[1].profile}},
                          error))
        return false;
    // the last window added has the focus
    const auto first = AwaitSwitch();
    if (!first || first->profile != kApplications[1].profile)
        return error = "the follower made no first switch: " + Complaints(), false;
    return true;
}

}  // namespace orvane::bench

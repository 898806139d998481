/*
 * Builds a session in which moving the focus between two X windows makes the follower switch
 * profile. The display and both windows come first, then the rules, then the follower, whose start
 * calls back to prepare its program folder when library profiles are used. Start consumes the
 * follower's first switch, so that the next AwaitSwitch after an Activate answers for that
 * Activate.
 */
#include "FollowerSession.h"

#include <cstdlib>

#include "ProgramRun.h"

namespace orvane::bench {

namespace {

constexpr auto kActivationTimeout = std::chrono::seconds(2);

struct Application {
    const char* instance;
    int profile;
    const char* library;  // the library profile kept from `profile`
};
constexpr Application kApplications[2] = {{"orvane-bench-two", 2, "Two"}, {"orvane-bench-three", 3, "Three"}};

// Keeps the two library profiles and sets the library slots in the program folder's copy.
bool PrepareLibrary(const std::filesystem::path& program, const std::string& slots, std::string& error) {
    for (const Application& application : kApplications) {
        // For the first entry this runs orvanectl library save Two 2.
        const auto saved = test::RunProgram(program / "orvanectl",
                                            {"library", "save", application.library, std::to_string(application.profile)});
        if (saved.status != 0) return error = "library save failed: " + saved.output, false;
    }
    const auto set = test::RunProgram(program / "orvanectl", {"library", "slots", slots});
    if (set.status != 0) return error = "library slots failed: " + set.output, false;
    return true;
}

}  // namespace

// `application` must be 0 or 1, and Start must have filled both windows first.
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
    std::vector<std::pair<std::string, std::string>> rules;
    for (const Application& application : kApplications)
        rules.emplace_back(application.instance,
                           m_rules.library ? application.library : std::to_string(application.profile));
    // Without library rules this succeeds at once and leaves the folder's copy as it is.
    const auto prepare = [this](const std::filesystem::path& program, std::string& why) {
        return !m_rules.library || PrepareLibrary(program, m_rules.librarySlots, why);
    };
    if (!m_follower.Start(rules, prepare, error)) return false;
    // the last window added has the focus
    const auto first = AwaitSwitch();
    // In library mode the report names the slot that was filled, which need not be 2 or 3, so its
    // number is not compared.
    if (!first || (!m_rules.library && first->profile != kApplications[1].profile))
        return error = "the follower made no first switch: " + Complaints(), false;
    return true;
}

}  // namespace orvane::bench

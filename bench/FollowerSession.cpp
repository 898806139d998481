#include "FollowerSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace orvane::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSwitchTimeout = std::chrono::seconds(5);

struct Application {
    const char* id;
    int profile;
};
// valid as a WM_CLASS instance and as an application id alike
constexpr Application kApplications[2] = {{"org.orvane.BenchTwo", 2}, {"org.orvane.BenchThree", 3}};

}  // namespace

FollowerSession::~FollowerSession() {
    if (m_follower > 0) {
        kill(m_follower, SIGTERM);
        waitpid(m_follower, nullptr, 0);
    }
}

std::optional<BenchDesktop::Activation> FollowerSession::Activate(int application) {
    return m_desktop->Activate(application);
}

int FollowerSession::ProfileOf(int application) { return kApplications[application].profile; }

std::string FollowerSession::Complaints() const {
    std::ifstream in(m_mouse.folder / "follow.err");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FollowerSession::Start(std::string& error) {
    if (!m_desktop->Open({kApplications[0].id, kApplications[1].id}, error) || !m_mouse.Start(error))
        return false;
    const fs::path program = m_mouse.folder / "Orvane2";
    std::error_code failed;
    fs::copy(ORVANE_PROGRAM_DIR, program, fs::copy_options::recursive, failed);
    if (failed) return error = "cannot copy the program folder: " + failed.message(), false;
    std::ofstream(program / "Follow.ini") << "[Rules]\n"
                                          << kApplications[0].id << '=' << kApplications[0].profile << '\n'
                                          << kApplications[1].id << '=' << kApplications[1].profile << '\n';
    if (!SpawnFollower(program, error)) return false;
    // the last window added has the focus
    const auto first = AwaitSwitch();
    if (!first || first->profile != kApplications[1].profile)
        return error = "the follower made no first switch: " + Complaints(), false;
    return true;
}

bool FollowerSession::SpawnFollower(const fs::path& program, std::string& error) {
    const fs::path runtime = m_mouse.folder / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TAMSEL_DEVICE", ("virtual:" + m_mouse.Socket().string()).c_str(), 1);
    m_desktop->PrepareFollowerEnvironment();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (m_mouse.folder / "follow.out").string(),
                      err = (m_mouse.folder / "follow.err").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::string path = (program / "orvanectl").string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("follow"), nullptr};
    const int spawned = posix_spawn(&m_follower, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_follower = -1;
        return error = "cannot start " + path, false;
    }
    return true;
}

std::optional<Switch> FollowerSession::AwaitSwitch() {
    for (const auto deadline = Clock::now() + kSwitchTimeout; Clock::now() < deadline;) {
        const auto found = m_mouse.Inspect([this](const VirtualMouse& mouse) -> std::optional<Switch> {
            const auto& log = mouse.Log();
            for (; m_seenReports < log.size(); ++m_seenReports) {
                const auto& entry = log[m_seenReports];
                if (entry.kind == ReportLogEntry::Kind::Set &&
                    entry.report == ControlReport(kSetActiveProfile, entry.report[3]))
                    return Switch{mouse.Started() + std::chrono::microseconds(entry.arrivalUs),
                                  entry.report[3] + 1};
            }
            return std::nullopt;
        });
        if (found) {
            ++m_seenReports;
            return found;
        }
        // the arrival time is the mouse's own: how often we look changes nothing
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

}  // namespace orvane::bench

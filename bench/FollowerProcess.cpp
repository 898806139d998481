/*
 * Runs "orvanectl follow" as a child process against a virtual mouse and reads from the mouse's
 * report log when the follower switched the profile. Start brings up the mouse, puts a copy of the
 * program with its rules into the mouse's folder and spawns the follower there. AwaitSwitch then
 * reads on from where its last call stopped, keeping its place and the sums for the next switch in
 * members, so calls must follow the focus changes one for one.
 */
#include "FollowerProcess.h"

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

}  // namespace

// Waits for the child to exit, so no zombie stays behind and the mouse, a member destroyed after
// this body, outlives the follower using it.
FollowerProcess::~FollowerProcess() {
    if (m_follower > 0) {
        kill(m_follower, SIGTERM);
        waitpid(m_follower, nullptr, 0);
    }
}

// Reads the file anew on each call, so it also works while the follower runs; a file that can't be
// opened gives an empty string.
std::string FollowerProcess::Complaints() const {
    std::ifstream in(m_mouse.folder / "follow.err");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FollowerProcess::Start(const std::vector<std::pair<std::string, int>>& rules, std::string& error) {
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& [pattern, profile] : rules) written.emplace_back(pattern, std::to_string(profile));
    return Start(written, {}, error);
}

bool FollowerProcess::Start(const std::vector<std::pair<std::string, std::string>>& rules,
                            const std::function<bool(const fs::path& program, std::string& error)>& prepare,
                            std::string& error) {
    if (!m_mouse.Start(error)) return false;
    const fs::path program = m_mouse.folder / "Orvane2";
    std::error_code failed;
    // The rules go into a copy, so the Follow.ini of the real program folder is left alone.
    fs::copy(ORVANE_PROGRAM_DIR, program, fs::copy_options::recursive, failed);
    if (failed) return error = "cannot copy the program folder: " + failed.message(), false;
    std::ofstream file(program / "Follow.ini");
    file << "[Rules]\n";
    for (const auto& [pattern, value] : rules) file << pattern << '=' << value << '\n';
    // Closing flushes the rules to disk before `prepare` or the follower can read them.
    file.close();
    if (prepare && !prepare(program, error)) return false;
    return Spawn(program, error);
}

bool FollowerProcess::Spawn(const fs::path& program, std::string& error) {
    const fs::path runtime = m_mouse.folder / "run";
    fs::create_directory(runtime);
    // The XDG rules want a runtime directory that only its owner can access. Both variables are
    // set in this process, and the child gets them through environ, so this has to come before the
    // spawn.
    fs::permissions(runtime, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TAMSEL_DEVICE", ("virtual:" + m_mouse.Socket().string()).c_str(), 1);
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
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling
        // some other process.
        m_follower = -1;
        return error = "cannot start " + path, false;
    }
    return true;
}

std::optional<Switch> FollowerProcess::AwaitSwitch() {
    for (const auto deadline = Clock::now() + kSwitchTimeout; Clock::now() < deadline;) {
        const auto found = m_mouse.Inspect([this](const VirtualMouse& mouse) -> std::optional<Switch> {
            const auto& log = mouse.Log();
            // m_seenReports is a member, so a report is looked at once, even across polls and
            // calls. After a timeout the pauses and pages summed so far stay in m_pending and
            // count towards the next switch found.
            for (; m_seenReports < log.size(); ++m_seenReports) {
                const auto& entry = log[m_seenReports];
                // the first report's pause belongs to whatever came before the focus change
                if (m_seenReports > m_switchEnded) m_pending.pausesMs += entry.requiredPauseMs;
                const Report& r = entry.report;
                if (entry.kind == ReportLogEntry::Kind::Set && r[1] == 7 && r[2] == 1 && r[5] == 0)
                    ++m_pending.pagesWritten;
                // Building the expected report from this one's own r[3] accepts whichever profile
                // it names, while the other bytes must match. r[3] counts from 0 and
                // Switch::profile from 1, so 2 becomes profile 3.
                if (entry.kind == ReportLogEntry::Kind::Set && r == ControlReport(kSetActiveProfile, r[3])) {
                    Switch made = m_pending;
                    made.arrival = mouse.Started() + std::chrono::microseconds(entry.arrivalUs);
                    made.profile = r[3] + 1;
                    m_pending = {};
                    // For a switch at index 9 this is 10: the pause of report 10 is left out and
                    // summing resumes with report 11.
                    m_switchEnded = m_seenReports + 1;
                    return made;
                }
            }
            return std::nullopt;
        });
        if (found) {
            // The return inside the lambda skipped the loop's increment; without this one the next
            // call would find the same switch again.
            ++m_seenReports;
            return found;
        }
        // the arrival time is the mouse's own: how often we look changes nothing
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

}  // namespace orvane::bench

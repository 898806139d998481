/*
 * Runs helper programs for the tests through posix_spawn. SpawnWords owns the argument and
 * environment strings and the pointer arrays over them, so it has to outlive the spawn call.
 * RunProgram collects the output through a pipe until its end and then reaps the child, while
 * StartProgram hands back a process id at once and leaves the waiting to the caller.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string_view>

extern char** environ;

namespace orvane::test {

namespace {

// "NAME" of "NAME=value".
std::string_view VariableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The arguments and the environment as posix_spawn takes them. A variable
// given replaces the test's own, which is left out: a shell keeps the last of
// two, and the test's would win (a desktop's DISPLAY over an empty one).
struct SpawnWords {
    SpawnWords(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment)
        : args{program.string()}, env(environment) {
        args.insert(args.end(), arguments.begin(), arguments.end());
        // Pointers are taken only once args is complete, because a later insertion could move the
        // strings and leave argv dangling. The same holds for env and envp below. Both arrays end
        // in a null pointer, which is how posix_spawn finds their length.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::set<std::string_view> given;
        for (const std::string& e : environment) given.insert(VariableName(e));
        for (char** e = environ; *e; ++e)
            if (!given.count(VariableName(*e))) env.emplace_back(*e);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
};

}  // namespace

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    ProgramResult result;
    SpawnWords words(program, arguments, environment);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid;
    const int spawned =
        posix_spawn(&pid, words.argv[0], &actions, nullptr, words.argv.data(), words.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The test's own write end is closed by now, as read would otherwise never report the end of
    // the output. Reading comes before waitpid because a child that fills the pipe blocks until
    // somebody empties it.
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, size_t(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A program ended by a signal has no exit status and gives -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipeFds[0]);
    return result;
}

pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::filesystem::path& errors) {
    SpawnWords words(program, arguments, environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Without a file named, the program shares the test's standard error.
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, words.argv[0], &actions, nullptr, words.argv.data(), words.envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace orvane::test

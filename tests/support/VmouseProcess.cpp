/*
 * Runs vmouse as a child process with its socket and files in a folder named after the test and
 * the process id. Start and StartReplay only differ in the arguments they build; Spawn launches
 * the program and polls the socket until a client can connect. m_pid is above zero only while
 * there is a child to reap, and Stop relies on that.
 */
#include "VmouseProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "LineClient.h"

extern char** environ;

namespace orvane::test {

VmouseProcess::VmouseProcess(const std::string& name)
    : folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    // A folder left by an earlier process with the same id would bring in an old socket or state,
    // so it is cleared first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

VmouseProcess::~VmouseProcess() {
    Stop();
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool VmouseProcess::Start(const std::filesystem::path& programFolder,
                          const std::vector<std::string>& extraArguments, std::string& error) {
    std::vector<std::string> args = {(programFolder / "vmouse").string(), "--socket", Socket().string(),
                                     "--state", StateFile().string()};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    return Spawn(std::move(args), false, error);
}

bool VmouseProcess::StartReplay(const std::filesystem::path& programFolder,
                                const std::filesystem::path& recording, std::string& error) {
    return Spawn(
        {(programFolder / "vmouse").string(), "--socket", Socket().string(), "--replay", recording.string()},
        true, error);
}

bool VmouseProcess::Spawn(std::vector<std::string> args, bool errorToFile, std::string& error) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errorFile = ErrorFile().string();
    if (errorToFile)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = "cannot start " + args[0];
        m_pid = -1;
        return false;
    }
    // Up to 200 attempts with 10 ms between them give the program about two seconds.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (LineClient(Socket()).Connected()) return true;
        int status;
        // This call has already reaped the child, so m_pid is cleared to keep Stop from signalling
        // an id the system may have given to another process.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            error = "vmouse ended at start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child still runs here and m_pid is kept, so Stop or the destructor ends it.
    error = "vmouse does not listen on " + Socket().string();
    return false;
}

void VmouseProcess::Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace orvane::test

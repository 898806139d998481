/*
 * Builds a temporary folder tree around a copy of the Wendrel binary, runs that copy as a child
 * process and hands back its exit code and error output. The constructor lays out the tree,
 * write() and addProgram() fill it, run() starts the child and waits for its end, and read() shows
 * what the child left behind. These methods share the paths set in the constructor, and the
 * destructor removes the tree.
 */
#include "ProgramFolderCopy.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ProgramFolderCopy::ProgramFolderCopy() {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "wendrel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
    m_folder = m_root / "Orvane2";
    m_runtime = m_root / "runtime";
    m_bin = m_root / "bin";
    for (const fs::path& dir : {m_folder, m_runtime, m_bin}) fs::create_directory(dir);
    fs::permissions(m_runtime, fs::perms::owner_all);
    fs::copy_file(WENDREL_BINARY, wendrel());
}

ProgramFolderCopy::~ProgramFolderCopy() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_root, ignored);
}

void ProgramFolderCopy::write(const fs::path& relative, const std::string& bytes) const {
    fs::create_directories((m_folder / relative).parent_path());
    std::ofstream(m_folder / relative, std::ios::binary) << bytes;
}

std::string ProgramFolderCopy::read(const fs::path& relative) const {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(m_folder / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ProgramFolderCopy::addProgram(const std::string& name, const std::string& script) const {
    std::ofstream(m_bin / name) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(m_bin / name, fs::perms::owner_all);
}

ProgramFolderCopy::Result ProgramFolderCopy::run(
    const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& extraEnvironment) const {
    // The child gets this list instead of the test's own environment; an extra variable with the
    // same name replaces the value here.
    std::map<std::string, std::string> variables{
        {"PATH", m_bin.string()}, {"XDG_RUNTIME_DIR", m_runtime.string()}, {"HOME", m_root.string()}};
    for (const auto& [name, value] : extraEnvironment) variables[name] = value;
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);

    std::vector<std::string> words{wendrel().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        // The pointers lead into the strings themselves, so words and environment must stay
        // unchanged until the child is started.
        for (std::string& s : strings) result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(environment);

    const fs::path errorFile = m_root / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A file, unlike a pipe, cannot fill up and block the child while waitpid() waits for it.
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start Wendrel");
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    Result result;
    // A child ended by a signal gives -1, which no normal exit can give, as those lie between 0
    // and 255.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.errorOutput = text.str();
    fs::remove(errorFile);
    return result;
}

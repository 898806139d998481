#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A throw-away program folder holding a copy of the real Wendrel binary, so that
// Wendrel takes this folder for its own. Everything lives under one temporary
// root that is removed afterwards:
//   root/Orvane2   the program folder
//   root/runtime   XDG_RUNTIME_DIR of each run, so no real manager is ever reached
//   root/bin       the only PATH folder; holds the stub programs a test adds
class ProgramFolderCopy {
public:
    struct Result {
        int exitCode = -1;
        std::string errorOutput;
    };

    ProgramFolderCopy();
    ~ProgramFolderCopy();
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    const std::filesystem::path& folder() const { return m_folder; }
    const std::filesystem::path& runtimeDir() const { return m_runtime; }
    std::filesystem::path wendrel() const { return m_folder / "Wendrel"; }
    std::filesystem::path settings() const { return m_folder / "Setup.ini"; }

    // Paths are relative to the program folder; an absolute path is taken as it is.
    // Writes a file (creating its folders) with exactly these bytes.
    void write(const std::filesystem::path& relative, const std::string& bytes) const;
    std::string read(const std::filesystem::path& relative) const;
    // Adds an executable shell script called name to the PATH folder.
    void addProgram(const std::string& name, const std::string& script) const;

    // Runs Wendrel with these arguments; extra variables join the environment.
    Result run(const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& extraEnvironment = {}) const;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    std::filesystem::path m_runtime;
    std::filesystem::path m_bin;
};

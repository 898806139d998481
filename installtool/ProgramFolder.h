#pragma once

#include <filesystem>
#include <optional>

namespace wendrel {

// The folder Wendrel's own executable lies in; the manager's files live beside it.
class ProgramFolder {
public:
    // Reads the running executable's path from /proc/self/exe; nothing when the
    // system does not tell it.
    static std::optional<ProgramFolder> ofRunningExecutable();

    const std::filesystem::path& path() const { return m_path; }
    const std::filesystem::path& executable() const { return m_executable; }
    std::filesystem::path settingsFile() const { return m_path / "Setup.ini"; }

private:
    explicit ProgramFolder(std::filesystem::path executable);

    std::filesystem::path m_executable;
    std::filesystem::path m_path;
};

}  // namespace wendrel

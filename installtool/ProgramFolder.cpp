/*
 * Derives the program folder from the system's link to the running executable, so neither argv[0]
 * nor the current folder matters.
 */
#include "ProgramFolder.h"

#include <system_error>

namespace wendrel {

// m_path is taken from m_executable, not from the moved-from parameter, so m_executable must stay
// declared first.
ProgramFolder::ProgramFolder(std::filesystem::path executable)
    : m_executable(std::move(executable)), m_path(m_executable.parent_path()) {}

std::optional<ProgramFolder> ProgramFolder::ofRunningExecutable() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute() || !executable.has_filename()) return std::nullopt;
    return ProgramFolder(std::move(executable));
}

}  // namespace wendrel

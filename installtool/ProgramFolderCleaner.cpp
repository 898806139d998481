#include "ProgramFolderCleaner.h"

#include <system_error>
#include <vector>

namespace wendrel {

namespace {
const char* const kRemovedFirst[] = {"Database", "Help", "Resource", "String", "debug.xml"};
}  // namespace

ProgramFolderCleaner::ProgramFolderCleaner(const ProgramFolder& folder) : m_folder(folder) {}

bool ProgramFolderCleaner::looksInstalled() const {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(m_folder.settingsFile(), error));
}

void ProgramFolderCleaner::empty() const {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // remove_all looks at each entry without following links, so a link inside the
    // folder goes away as a link and its target stays.
    for (const char* name : kRemovedFirst) fs::remove_all(m_folder.path() / name, ignored);

    std::vector<fs::path> remaining;
    for (fs::directory_iterator it(m_folder.path(), ignored), end; it != end; it.increment(ignored)) {
        if (it->path().filename() != m_folder.executable().filename()) remaining.push_back(it->path());
    }
    for (const fs::path& entry : remaining) fs::remove_all(entry, ignored);
}

}  // namespace wendrel

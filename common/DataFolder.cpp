#include "DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "AtomicFile.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "orvane2";
// Files the programs write into but that must exist first: copied once, then the user's.
constexpr const char* kCopiedOnce[] = {"Setup.ini", "Help/About/file.xml"};
// The working file is the user's from the moment it is copied.
constexpr const char* kWorkingFile = "__working.xml";
// Per model folder: each shipped file with the fingerprint of the version last copied.
constexpr const char* kShippedList = ".shipped";

bool IsLink(const fs::path& p) {
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(p, ignored));
}

bool IsPlainFile(const fs::path& p) {
    std::error_code ignored;
    return fs::is_regular_file(fs::symlink_status(p, ignored));
}

bool IsPlainFolder(const fs::path& p) {
    std::error_code ignored;
    return fs::is_directory(fs::symlink_status(p, ignored));
}

// Anything at all stands there, a dangling link included.
bool Exists(const fs::path& p) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(p, ignored));
}

// FNV-1a over the file's bytes; nothing when it cannot be read.
std::optional<uint64_t> Fingerprint(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    uint64_t hash = 0xcbf29ce484222325ULL;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            hash = (hash ^ uint8_t(buffer[i])) * 0x100000001b3ULL;
    }
    return hash;
}

// A link at `to` is replaced, never written through; a failed copy leaves `to` as it was.
bool CopyReplacing(const fs::path& from, const fs::path& to) {
    // shipped files are small; this bounds what a broken installation could make us read
    constexpr uintmax_t kLargestShippedFile = 64 << 20;
    const std::optional<std::string> bytes = ReadWholeFile(from, kLargestShippedFile);
    return bytes && WriteFileReplacing(to, *bytes, 0600);
}

// A folder inside the data folder: made when missing; false when a link or a file stands there.
bool EnsureFolder(const fs::path& folder) {
    if (IsPlainFolder(folder)) return true;
    if (Exists(folder)) return false;
    return mkdir(folder.c_str(), 0700) == 0;
}

class ShippedList {
public:
    explicit ShippedList(fs::path file) : m_file(std::move(file)) {
        std::ifstream in(m_file);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.rfind('\t');
            if (tab == std::string::npos) continue;
            m_entries[line.substr(0, tab)] = std::strtoull(line.c_str() + tab + 1, nullptr, 16);
        }
    }
    std::optional<uint64_t> Find(const std::string& name) const {
        const auto it = m_entries.find(name);
        return it == m_entries.end() ? std::nullopt : std::optional<uint64_t>(it->second);
    }
    void Set(const std::string& name, uint64_t fingerprint) {
        m_changed = m_changed || Find(name) != fingerprint;
        m_entries[name] = fingerprint;
    }
    bool Save() const {
        if (!m_changed) return true;
        std::ostringstream text;
        for (const auto& [name, fingerprint] : m_entries)
            text << name << '\t' << std::hex << fingerprint << '\n';
        return WriteFileReplacing(m_file, text.str(), std::nullopt);
    }

private:
    fs::path m_file;
    std::map<std::string, uint64_t> m_entries;
    bool m_changed = false;
};

// Brings one model folder up to date with the installed one, recursing into its
// sub-folders; `relative` names files in the shipped list.
bool RefreshModelFolder(const fs::path& installed, const fs::path& data, const fs::path& relative,
                        ShippedList& shipped) {
    if (!EnsureFolder(data)) return false;
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(installed, failed)) {
        const std::string name = entry.path().filename().string();
        const fs::path target = data / name;
        const std::string key = (relative / name).generic_string();
        if (IsPlainFolder(entry.path())) {
            if (!RefreshModelFolder(entry.path(), target, relative / name, shipped)) return false;
            continue;
        }
        if (!IsPlainFile(entry.path()) || key.find_first_of("\t\n") != std::string::npos) continue;
        const std::optional<uint64_t> now = Fingerprint(entry.path());
        if (!now) continue;
        const std::optional<uint64_t> copied = shipped.Find(key);
        if (IsPlainFile(target)) {
            if (key == kWorkingFile || copied == now) continue;
            // a copy the user changed (or made before anything was shipped under its name) stays
            const std::optional<uint64_t> held = Fingerprint(target);
            if (held != (copied ? copied : now)) continue;
            if (held != now && !CopyReplacing(entry.path(), target)) return false;
        } else {
            if (Exists(target)) continue;
            if (!CopyReplacing(entry.path(), target)) return false;
        }
        shipped.Set(key, *now);
    }
    return !failed;
}

bool CopyOnce(const fs::path& installed, const fs::path& data, const fs::path& relative) {
    const fs::path from = installed / relative;
    const fs::path to = data / relative;
    if (!IsPlainFile(from) || Exists(to)) return true;
    for (fs::path folder = data; const fs::path& part : relative.parent_path()) {
        folder /= part;
        if (!EnsureFolder(folder)) return false;
    }
    return CopyReplacing(from, to);
}

bool FillDataFolder(const fs::path& installed, const fs::path& data, std::string& error) {
    for (const char* relative : kCopiedOnce) {
        if (!CopyOnce(installed, data, relative)) {
            error = "cannot copy " + std::string(relative) + " into " + data.string();
            return false;
        }
    }
    if (!EnsureFolder(data / "Database")) {
        error = "cannot make " + (data / "Database").string();
        return false;
    }
    std::error_code failed;
    for (const fs::directory_entry& model : fs::directory_iterator(installed / "Database", failed)) {
        if (!IsPlainFolder(model.path())) continue;
        const fs::path target = data / "Database" / model.path().filename();
        if (!EnsureFolder(target)) {
            error = "cannot make " + target.string();
            return false;
        }
        ShippedList shipped(target / kShippedList);
        if (!RefreshModelFolder(model.path(), target, {}, shipped) || !shipped.Save()) {
            error = "cannot bring " + target.string() + " up to date";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<fs::path> UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kFolderName;
    const char* home = std::getenv("HOME");
    if (!home || !fs::path(home).is_absolute()) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !fs::path(home).is_absolute()) return std::nullopt;
    return fs::path(home) / ".local" / "share" / kFolderName;
}

bool UpdateDataFolder(const fs::path& installed, const fs::path& folder, std::string& error) {
    // "/x/orvane2/" names the same folder as "/x/orvane2", whose parent is "/x"
    const fs::path data = folder.has_filename() ? folder : folder.parent_path();
    try {
        if (IsLink(data)) {
            error = data.string() + " is a link; the data folder must be a folder of its own";
            return false;
        }
        std::error_code ignored;
        fs::create_directories(data.parent_path(), ignored);
        if (!IsPlainFolder(data) && mkdir(data.c_str(), 0700) != 0) {
            error = "cannot make the data folder " + data.string();
            return false;
        }
        return FillDataFolder(installed, data, error);
    } catch (const fs::filesystem_error& e) {
        error = e.what();
        return false;
    }
}

std::optional<ProgramFolders> PrepareProgramFolders(const fs::path& installed, std::string& error) {
    if (access(installed.c_str(), W_OK) == 0) return ProgramFolders{installed, installed};
    const std::optional<fs::path> data = UserDataFolder();
    if (!data) {
        error = "no home folder to keep the user's data in";
        return std::nullopt;
    }
    if (!UpdateDataFolder(installed, *data, error)) return std::nullopt;
    return ProgramFolders{installed, *data};
}

}  // namespace orvane

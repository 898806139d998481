/*
 * Keeps no list in memory: each operation reads the folder anew, and a profile is found by its
 * folded name, not by its file name. Save, Remove and Rename first take the folder lock, then
 * list, then write or delete one file, so that what they decide from the listing still holds among
 * programs that take the same lock. List takes no lock itself. Files it had to skip are absent
 * from the listing, so a change never picks one as its target.
 */
#include "ProfileLibrary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "AtomicFile.h"
#include "LibraryName.h"
#include "OrvaneRecords.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Far more than a profile of any model takes.
constexpr uintmax_t kLongestFile = 1 << 20;
// The leading dot and the lack of an .xml ending keep the lock file out of LibraryFiles.
constexpr std::string_view kLockName = ".lock";

std::string ModelText(uint16_t vendor, uint16_t product) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", vendor, product);
    return text;
}

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// Holds the folder's lock file while it lives; the kernel lets go of it when
// the process dies.
class FolderLock {
public:
    // Waits until the lock is free. Each object opens the file for itself, so a second one in the
    // same process would wait for the first: no method may call another locking method while it
    // holds one. The caller must look at Why() before changing anything.
    explicit FolderLock(const fs::path& folder) {
        // A failure here needs no message of its own, as the open below then fails and gives the
        // reason.
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and holding
        // the lock on; O_NOFOLLOW makes a symbolic link of that name an error.
        m_fd = ::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            m_why = std::strerror(errno);
            return;
        }
        // A signal can interrupt the wait, which then starts again; any other error gives up.
        while (::flock(m_fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                m_why = std::strerror(errno);
                return;
            }
    }
    // Closing lets go of the lock. The file stays, since removing it would let two programs lock
    // two different files of the same name.
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Why the lock could not be taken, or empty.
    const std::string& Why() const { return m_why; }

private:
    int m_fd = -1;
    std::string m_why;
};

// The number of a numbered file's name ("12.xml"), or 0.
unsigned long FileNumber(const fs::path& file) {
    const std::string stem = file.stem().string();
    // Nine digits fit an unsigned long of any size. "007.xml" counts as 7, while "0.xml" and names
    // with ten digits or more count as not numbered.
    if (stem.empty() || stem.size() > 9 || stem.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoul(stem);
}

// The library's files in the order they take precedence: numbered ones by
// number, then the others by name.
std::vector<fs::path> LibraryFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code failed;
    // A folder that is missing or cannot be read gives an empty list, not an error.
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.starts_with(".") || path.extension() != ".xml") continue;
        files.push_back(path);
    }
    // Gives 2.xml, 10.xml, a.xml, where plain text order would put 10.xml first. Equal numbers
    // such as 7.xml and 07.xml fall back to the file name, so the order does not depend on how the
    // folder is read.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const unsigned long na = FileNumber(a);
        const unsigned long nb = FileNumber(b);
        if ((na == 0) != (nb == 0)) return na != 0;
        return na != nb ? na < nb : a.filename() < b.filename();
    });
    return files;
}

}  // namespace

ProfileLibrary::ProfileLibrary(const fs::path& modelFolder, uint16_t vendorId, uint16_t productId,
                               int buttonNum)
    : m_folder(modelFolder / kFolderName),
      m_vendorId(vendorId),
      m_productId(productId),
      m_buttonNum(buttonNum) {}

ProfileLibrary ProfileLibrary::InDataFolder(const fs::path& dataFolder, uint16_t vendorId, uint16_t productId,
                                            int buttonNum) {
    char name[48];
    std::snprintf(name, sizeof name, "Database/VID%.4x_PID%.4x", unsigned(vendorId), unsigned(productId));
    return ProfileLibrary(dataFolder / name, vendorId, productId, buttonNum);
}

// The result points into `profiles`, so it is good only while the listing lives and is not
// changed.
const ProfileLibrary::Entry* ProfileLibrary::Listing::Find(std::string_view name) const {
    const std::u32string key = LibraryNameKey(name);
    for (const Entry& entry : profiles)
        if (LibraryNameKey(entry.profile.name) == key) return &entry;
    return nullptr;
}

std::vector<std::string> ProfileLibrary::Listing::Names() const {
    std::vector<std::string> names;
    names.reserve(profiles.size());
    for (const Entry& entry : profiles) names.push_back(entry.profile.name);
    return names;
}

std::string ProfileLibrary::Problem(const LibraryProfile& profile) const {
    const std::string nameProblem = LibraryNameProblem(profile.name);
    if (!nameProblem.empty()) return Quoted(profile.name) + " cannot be a name: " + nameProblem;
    if (profile.vendorId != m_vendorId || profile.productId != m_productId)
        return "it is a profile of the mouse " + ModelText(profile.vendorId, profile.productId) +
               ", not of " + ModelText(m_vendorId, m_productId);
    // The count alone rounds down; comparing the size as well refuses a record with stray bytes
    // after its last button.
    if (profile.ButtonCount() != m_buttonNum ||
        profile.record.size() != sizeof(ProfileHeader) + sizeof(ButtonHeader) * size_t(m_buttonNum))
        return "it has " + std::to_string(profile.ButtonCount()) + " buttons, the mouse " +
               std::to_string(m_buttonNum);
    return {};
}

ProfileLibrary::Listing ProfileLibrary::List() const {
    Listing listing;
    // From a name's key to the file that took it first, in the order of LibraryFiles.
    std::map<std::u32string, fs::path> taken;
    for (const fs::path& file : LibraryFiles(m_folder)) {
        const auto skip = [&](const std::string& why) {
            listing.problems.push_back(file.string() + ": " + why + "; it is skipped and kept as it is");
        };
        const std::optional<std::string> text = ReadWholeFile(file, kLongestFile);
        if (!text) {
            skip("it cannot be read as a library profile");
            continue;
        }
        std::string why;
        std::optional<LibraryProfile> profile = ParseLibraryProfile(*text, why);
        // `why` is filled either by the parser or here, so the one test below covers both damaged
        // files and unfit profiles.
        if (profile) why = Problem(*profile);
        if (!why.empty()) {
            skip(why);
            continue;
        }
        // Only usable files get this far, so a damaged one does not claim a name. With "Quake" in
        // 1.xml and "QUAKE" in 3.xml, the second is not inserted and `other` still leads to 1.xml
        // for the message.
        const auto [other, first] = taken.try_emplace(LibraryNameKey(profile->name), file);
        if (!first) {
            skip("the name " + Quoted(profile->name) + " is also that of " + other->second.string() +
                 ", which comes first");
            continue;
        }
        listing.profiles.push_back({std::move(*profile), file});
    }
    std::sort(listing.profiles.begin(), listing.profiles.end(), [](const Entry& a, const Entry& b) {
        return LibraryNameKey(a.profile.name) < LibraryNameKey(b.profile.name);
    });
    return listing;
}

std::string ProfileLibrary::Write(const fs::path& file, const LibraryProfile& profile) const {
    if (!WriteFileReplacing(file, LibraryProfileText(profile), 0644))
        return "cannot write " + file.string() + ": " + std::strerror(errno);
    return {};
}

// One above the highest number in use, counting skipped files too and leaving gaps open: 1.xml and
// 3.xml give 4.xml. Call it with the lock held, or two programs could choose the same number.
fs::path ProfileLibrary::NewFile() const {
    unsigned long highest = 0;
    for (const fs::path& file : LibraryFiles(m_folder)) highest = std::max(highest, FileNumber(file));
    fs::path file;
    std::error_code ignored;
    do file = m_folder / (std::to_string(++highest) + ".xml");
    while (fs::exists(fs::symlink_status(file, ignored)));
    return file;
}

std::string ProfileLibrary::Save(const LibraryProfile& profile, bool& replaced) const {
    replaced = false;
    // Checked before locking, so a refused profile does not even create the folder.
    if (std::string problem = Problem(profile); !problem.empty()) return problem;
    const FolderLock lock(m_folder);
    if (!lock.Why().empty()) return "cannot lock the library " + m_folder.string() + ": " + lock.Why();
    const Listing listing = List();
    const Entry* same = listing.Find(profile.name);
    replaced = same != nullptr;
    // An existing profile keeps its file and takes the new spelling of the name. A skipped file
    // with that name is not found here, so the profile goes to a new number beside it.
    return Write(same ? same->file : NewFile(), profile);
}

// Removes the one file that holds the name; a duplicate that was skipped because of it turns up in
// the next listing.
std::string ProfileLibrary::Remove(std::string_view name) const {
    const FolderLock lock(m_folder);
    if (!lock.Why().empty()) return "cannot lock the library " + m_folder.string() + ": " + lock.Why();
    const Listing listing = List();
    const Entry* entry = listing.Find(name);
    if (!entry) return "the library has no profile " + Quoted(name);
    std::error_code failed;
    if (!fs::remove(entry->file, failed))
        return "cannot remove " + entry->file.string() + ": " + failed.message();
    return {};
}

std::string ProfileLibrary::Rename(std::string_view oldName, std::string_view newName) const {
    if (std::string problem = LibraryNameProblem(newName); !problem.empty())
        return Quoted(newName) + " cannot be a name: " + problem;
    const FolderLock lock(m_folder);
    if (!lock.Why().empty()) return "cannot lock the library " + m_folder.string() + ": " + lock.Why();
    const Listing listing = List();
    const Entry* entry = listing.Find(oldName);
    if (!entry) return "the library has no profile " + Quoted(oldName);
    const Entry* other = listing.Find(newName);
    // Both pointers come from one listing, so equal ones mean the same profile: changing "quake"
    // to "Quake" is allowed.
    if (other && other != entry)
        return "the library has a profile " + Quoted(other->profile.name) + " already";
    LibraryProfile renamed = entry->profile;
    renamed.name = std::string(newName);
    // Written back to the same file, so the profile keeps its number and its precedence.
    return Write(entry->file, renamed);
}

}  // namespace orvane

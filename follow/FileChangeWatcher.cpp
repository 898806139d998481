#include "FileChangeWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

namespace fs = std::filesystem;

// What changes the file's entry in its folder; and what changes a folder's entry
// in the folder above, or ends a watched folder (the kernel adds IN_IGNORED when
// it drops a watch). A folder above is watched only while the one below it is
// missing, and sees no writes of other files.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr uint32_t kFolderEvents =
    IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
// a chain of links longer than this is a loop
constexpr int kMostLinks = 8;

fs::path FolderOf(const fs::path& file) { return file.parent_path().empty() ? "." : file.parent_path(); }

}  // namespace

std::unique_ptr<FileChangeWatcher> FileChangeWatcher::Watch(const fs::path& file, std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot start watching files: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<FileChangeWatcher> watcher(new FileChangeWatcher(fd, fs::absolute(file)));
    if (::inotify_add_watch(fd, FolderOf(file).c_str(), kFileEvents | kFolderEvents) < 0) {
        error = "cannot watch the folder " + FolderOf(file).string() + ": " + std::strerror(errno);
        return nullptr;
    }
    watcher->Arm();
    return watcher;
}

FileChangeWatcher::~FileChangeWatcher() { ::close(m_fd); }

void FileChangeWatcher::Arm() {
    struct Wanted {
        uint32_t events = 0;
        std::vector<std::string> names;
    };
    std::map<fs::path, Wanted> wanted;
    // the folder of an entry, not the file: a rename over the file replaces the
    // inode a file watch would hold; a missing folder is watched for from the
    // nearest folder above it
    const auto want = [&](fs::path folder, std::string name, uint32_t events) {
        std::error_code unknown;
        while (!fs::is_directory(folder, unknown) && folder.has_relative_path()) {
            name = folder.filename().string();
            folder = folder.parent_path();
            events = kFolderEvents;
        }
        wanted[folder].events |= events;
        wanted[folder].names.push_back(std::move(name));
    };
    // a folder that is there tells of its own removal or move (IN_DELETE_SELF,
    // IN_MOVE_SELF), after which the folder above is watched: so the folder
    // above, where other programs keep their files too, wakes nobody meanwhile
    fs::path path = m_file;
    want(path.parent_path(), path.filename().string(), kFileEvents | kFolderEvents);
    std::error_code unknown;
    for (int link = 0; link < kMostLinks && fs::is_symlink(fs::symlink_status(path, unknown)); ++link) {
        const fs::path target = fs::read_symlink(path, unknown);
        if (unknown) break;
        path = (path.parent_path() / target).lexically_normal();  // an absolute target stays as it is
        want(path.parent_path(), path.filename().string(), kFileEvents | kFolderEvents);
    }

    std::map<int, std::vector<std::string>> watches;
    for (auto& [folder, entry] : wanted) {
        // a folder gone meanwhile is seen from the folder above, which comes back here
        const int watch = ::inotify_add_watch(m_fd, folder.c_str(), entry.events);
        if (watch < 0) continue;
        auto& names = watches[watch];
        names.insert(names.end(), entry.names.begin(), entry.names.end());
    }
    for (const auto& [watch, names] : m_watches)
        if (!watches.contains(watch)) ::inotify_rm_watch(m_fd, watch);
    m_watches = std::move(watches);
}

bool FileChangeWatcher::TakeChanges() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            const auto watch = m_watches.find(event->wd);
            if (watch == m_watches.end()) continue;  // one given up
            const auto& names = watch->second;
            if ((event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) ||
                (event->len > 0 && std::find(names.begin(), names.end(), event->name) != names.end()))
                changed = true;
        }
    }
    // a folder or link on the way changed: the watches follow the path as it is now
    if (changed) Arm();
    return changed;
}

}  // namespace orvane

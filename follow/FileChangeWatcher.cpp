/*
 * Watches a folder through a non-blocking inotify descriptor and narrows its events down to one
 * file name. Watch sets up the descriptor and hands it to the new object, which closes it when
 * destroyed. The caller polls that descriptor and then calls TakeChanges to empty it.
 */
#include "FileChangeWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane {

std::unique_ptr<FileChangeWatcher> FileChangeWatcher::Watch(const std::filesystem::path& file,
                                                            std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot start watching files: ") + std::strerror(errno);
        return nullptr;
    }
    // the folder, not the file: a rename over the file replaces the inode a file
    // watch would hold
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (::inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE) <
        0) {
        // The message is built before the close, which could change errno.
        error = "cannot watch the folder " + folder.string() + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileChangeWatcher>(new FileChangeWatcher(fd, file.filename().string()));
}

FileChangeWatcher::~FileChangeWatcher() { ::close(m_fd); }

bool FileChangeWatcher::TakeChanges() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // An empty queue makes the read fail with EAGAIN, the usual way out of the loop.
        if (n <= 0) return changed;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_Q_OVERFLOW) || (event->len > 0 && m_fileName == event->name))
                changed = true;
            // Records vary in size: len counts the name with its padding zeros, so adding it
            // reaches the next record.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace orvane

#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace orvane {

// Tells when one file changes on disk, without polling: an inotify watch on
// its folder sees the file written in place and closed, replaced by a rename
// (as the project's writers and most editors save), moved away or deleted.
// Changes to other files of the folder are not reported.
class FileChangeWatcher {
public:
    // The watcher of `file`, whose folder must exist; nothing, with `error`
    // saying why, when the watch cannot be set.
    static std::unique_ptr<FileChangeWatcher> Watch(const std::filesystem::path& file, std::string& error);

    ~FileChangeWatcher();
    FileChangeWatcher(const FileChangeWatcher&) = delete;
    FileChangeWatcher& operator=(const FileChangeWatcher&) = delete;

    // Becomes readable when events wait; for the caller's poll loop. Owned by
    // the watcher.
    int Descriptor() const { return m_fd; }

    // Takes every waiting event without blocking; true when one was about the
    // file (or the kernel dropped events, so one might have been).
    bool TakeChanges();

private:
    FileChangeWatcher(int fd, std::string fileName) : m_fd(fd), m_fileName(std::move(fileName)) {}

    int m_fd;
    std::string m_fileName;
};

}  // namespace orvane

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvane {

// Tells when one file changes on disk, without polling: inotify watches on
// folders see the file written in place and closed, replaced by a rename (as
// the project's writers and most editors save), made, moved away or deleted.
// The file may be a link to a file elsewhere (as a dotfiles manager makes):
// the target is watched too, where writers change it. The watches follow the
// folders: a folder removed and made again, or a link pointed elsewhere, is
// watched anew. Changes to other files of the folders are not reported.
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
    // file, its link's target or a folder on their way (or the kernel dropped
    // events, so one might have been).
    bool TakeChanges();

private:
    FileChangeWatcher(int fd, std::filesystem::path file) : m_fd(fd), m_file(std::move(file)) {}
    // Sets the watches for the file's path as it is now.
    void Arm();

    int m_fd;
    std::filesystem::path m_file;
    std::map<int, std::vector<std::string>> m_watches;  // watch -> the names in its folder that count
};

}  // namespace orvane

// One rewriter of a file at a time: programs that read, change and replace a
// file (Follow.ini, Setup.ini) take turns, so that no edit is lost to another
// made from the same old text.
//
// The turn is an flock on ".NAME.lock" beside the file, made by the user with
// mode 0600 in the user's own folder: no other account can open it, so none can
// hold it. The holder removes it before letting go, so the folder keeps only
// its own files; a waiter that then gets the removed file's lock sees that the
// name points elsewhere and tries again. The kernel lets go should the holder
// die. A wait is bounded: a holder that hangs costs the others an error, not
// their window or their command.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

class FileTurn {
public:
    static constexpr std::chrono::seconds kDefaultWait{5};

    // Waits up to `wait` for the turn of `file`. None when the wait ran out or
    // the lock file cannot be used (a link, another account's file, a folder we
    // may not write); `whyNot` then says so.
    static std::optional<FileTurn> Take(const std::filesystem::path& file, std::chrono::milliseconds wait,
                                        std::string& whyNot);
    // The lock file of `file`.
    static std::filesystem::path LockFileOf(const std::filesystem::path& file);

    FileTurn(FileTurn&& other) noexcept;
    FileTurn& operator=(FileTurn&&) = delete;
    FileTurn(const FileTurn&) = delete;
    FileTurn& operator=(const FileTurn&) = delete;
    ~FileTurn();

private:
    FileTurn(int fd, std::filesystem::path lockFile) : m_fd(fd), m_lockFile(std::move(lockFile)) {}
    int m_fd;
    std::filesystem::path m_lockFile;
};

}  // namespace orvane

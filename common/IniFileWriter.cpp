#include "IniFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "AtomicFile.h"
#include "FileTurn.h"
#include "IniLineEditor.h"

namespace orvane {

namespace {

// Owns a file descriptor for the length of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    // A copy would close the same descriptor number twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        // rewrite wraps the result of open before testing it, so -1 can be held here and must not
        // be closed.
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads errno when called, so it has to follow the failed call directly.
std::string systemError(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

bool readAll(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero marks the end of the file; a short read is merely appended and the loop goes on.
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

IniFileWriter::IniFileWriter(std::filesystem::path path, std::chrono::milliseconds wait)
    : m_path(std::move(path)), m_wait(wait) {}

std::string IniFileWriter::write(std::string_view section, std::string_view key,
                                 std::string_view value) const {
    const IniLineEditor editor(section, key);
    return rewrite([&](std::string_view text) { return editor.withValue(text, value); });
}

std::string IniFileWriter::rewrite(
    const std::function<std::optional<std::string>(std::string_view)>& edit) const {
    std::string text;
    // a new file gets what the umask leaves, an existing one keeps its mode
    std::optional<mode_t> mode;
    // A linked settings file is changed where the link points, and the link stays.
    std::error_code unresolved;
    const std::filesystem::path path = std::filesystem::weakly_canonical(m_path, unresolved);
    if (unresolved) return "cannot resolve its path: " + unresolved.message();
    // Two writers at once would each replace the file with their own edit of the
    // same old text, and one edit would be lost: they take turns, from the
    // reading to the replacing.
    std::string busy;
    const auto turn = FileTurn::Take(path, m_wait, busy);
    if (!turn) return busy;
    FileDescriptor existing(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (existing.get() >= 0) {
        struct stat info {};
        if (::fstat(existing.get(), &info) != 0) return systemError("cannot examine it");
        if (!S_ISREG(info.st_mode)) return "it is not a regular file";
        if (!readAll(existing.get(), text)) return systemError("cannot read it");
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return systemError("cannot open it");
    }

    const std::optional<std::string> updated = edit(text);
    if (!updated) return {};
    switch (ReplaceFile(path, mode, [&updated](int fd) { return WriteAll(fd, *updated); })) {
        case Replacement::Done:
            return {};
        case Replacement::NotCreated:
            return systemError("cannot create a file beside it");
        case Replacement::NotWritten:
            break;
    }
    return systemError("cannot write it");
}

}  // namespace orvane

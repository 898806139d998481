#include "CXmlDocumentWrapper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "AtomicFile.h"

namespace caspel {
namespace {

// The declaration is kept so that a saved file carries its template's; it is a
// child of the document, never of the root element, so it shifts no position.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

// Only the template's own declaration is written, none is added.
constexpr unsigned kSaveOptions = pugi::format_indent | pugi::format_no_declaration;

// Gathers the document's text as it is formatted into a block of its own and
// hands each full block to the file: pugixml's own chunks are small, and each
// write is a system call. A save holds no second copy of the whole file. The
// first failed write is remembered.
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(int fd) : m_fd(fd) {}
    void write(const void* data, size_t size) override {
        if (m_used + size > m_block.size()) Flush();
        if (size >= m_block.size()) {
            m_ok = m_ok && orvane::WriteAll(m_fd, std::string_view(static_cast<const char*>(data), size));
            return;
        }
        std::memcpy(m_block.data() + m_used, data, size);
        m_used += size;
    }
    // Writes what is still gathered; whether every write succeeded.
    bool Finish() {
        Flush();
        return m_ok;
    }

private:
    void Flush() {
        m_ok = m_ok && orvane::WriteAll(m_fd, std::string_view(m_block.data(), m_used));
        m_used = 0;
    }

    int m_fd;
    bool m_ok = true;
    std::array<char, 32 * 1024> m_block;
    size_t m_used = 0;
};

// Reads a regular file whole into a buffer from pugixml's allocator and hands
// it to the document, which owns it from then on. A folder, a pipe or a device
// is refused without being read (O_NONBLOCK keeps the open of a pipe from
// waiting for a writer). One open, one fstat and one read, where a stat and
// pugixml's own file reading (which seeks about the file) took twice as many
// system calls. Empty when the document holds the file, else why it does not.
std::string LoadRegularFile(pugi::xml_document& document, const std::string& path, unsigned options) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? "the file does not exist"
                               : std::string("cannot open it: ") + std::strerror(errno);
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const size_t size = regular ? size_t(info.st_size) : 0;
    char* buffer = regular ? static_cast<char*>(pugi::get_memory_allocation_function()(size + 1)) : nullptr;
    size_t got = 0;
    bool failed = buffer == nullptr;
    int readError = 0;
    while (!failed && got < size) {
        const ssize_t n = read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0;
            readError = errno;
            break;  // the file got shorter since fstat: what was there is the file
        }
        got += size_t(n);
    }
    close(fd);
    if (failed) {
        if (buffer != nullptr) pugi::get_memory_deallocation_function()(buffer);
        if (!regular) return "it is not a regular file";
        return readError ? std::string("cannot read it: ") + std::strerror(readError) : "cannot read it";
    }
    if (got == 0) {
        pugi::get_memory_deallocation_function()(buffer);
        return "the file is empty";
    }
    const pugi::xml_parse_result parsed = document.load_buffer_inplace_own(buffer, got, options);
    if (parsed) return {};
    return "not well-formed XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description();
}

}  // namespace

bool CXmlDocumentWrapper::LoadDocument(const std::string& path) {
    m_document.reset();
    m_loadedFrom = path;
    m_loadFailure = LoadRegularFile(m_document, path, kParseOptions);
    if (!m_loadFailure.empty()) {
        m_document.reset();
        return false;
    }
    return true;
}

void CXmlDocumentWrapper::DeclareUtf8() {
    for (pugi::xml_node node : m_document.children()) {
        if (node.type() == pugi::node_declaration && node.attribute("encoding")) {
            node.attribute("encoding").set_value("UTF-8");
        }
    }
}

std::string CXmlDocumentWrapper::SavedText() {
    DeclareUtf8();
    class StringWriter : public pugi::xml_writer {
    public:
        void write(const void* data, size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
        std::string text;
    } writer;
    m_document.save(writer, "\t", kSaveOptions, pugi::encoding_utf8);
    return std::move(writer.text);
}

bool CXmlDocumentWrapper::SaveDocument(const std::string& path) {
    const std::string& target = path.empty() ? m_loadedFrom : path;
    if (target.empty()) return false;
    DeclareUtf8();
    const auto written = orvane::ReplaceFile(target, std::nullopt, [this](int fd) {
        FileWriter writer(fd);
        m_document.save(writer, "\t", kSaveOptions, pugi::encoding_utf8);
        return writer.Finish();
    });
    return written == orvane::Replacement::Done;
}

CXmlNodeWrapper CXmlDocumentWrapper::RootElement() const {
    return CXmlNodeWrapper(m_document.document_element());
}

CXmlNodeWrapper CXmlDocumentWrapper::SelectFirst(const std::string& expression) const {
    try {
        return CXmlNodeWrapper(m_document.select_node(expression.c_str()));
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

}  // namespace caspel

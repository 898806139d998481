#include "CXmlDocumentWrapper.h"

#include <sys/stat.h>

#include <array>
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
            m_ok = m_ok && WriteAll(m_fd, std::string_view(static_cast<const char*>(data), size));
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
        m_ok = m_ok && WriteAll(m_fd, std::string_view(m_block.data(), m_used));
        m_used = 0;
    }

    int m_fd;
    bool m_ok = true;
    std::array<char, 32 * 1024> m_block;
    size_t m_used = 0;
};

// Loading a folder or a pipe as a document would fail oddly or block.
bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool CXmlDocumentWrapper::LoadDocument(const std::string& path) {
    m_document.reset();
    m_loadedFrom = path;
    if (!IsRegularFile(path) || !m_document.load_file(path.c_str(), kParseOptions)) {
        m_document.reset();
        return false;
    }
    return true;
}

bool CXmlDocumentWrapper::SaveDocument(const std::string& path) {
    const std::string& target = path.empty() ? m_loadedFrom : path;
    if (target.empty()) return false;
    // The file is written in UTF-8 whatever the template declared.
    for (pugi::xml_node node : m_document.children()) {
        if (node.type() == pugi::node_declaration && node.attribute("encoding")) {
            node.attribute("encoding").set_value("UTF-8");
        }
    }
    return ReplaceFileAtomically(target, [this](int fd) {
        FileWriter writer(fd);
        m_document.save(writer, "\t", kSaveOptions, pugi::encoding_utf8);
        return writer.Finish();
    });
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

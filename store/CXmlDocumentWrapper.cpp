#include "CXmlDocumentWrapper.h"

#include <sys/stat.h>

#include "AtomicFile.h"

namespace caspel {
namespace {

// The declaration is kept so that a saved file carries its template's; it is a
// child of the document, never of the root element, so it shifts no position.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

// Only the template's own declaration is written, none is added.
constexpr unsigned kSaveOptions = pugi::format_indent | pugi::format_no_declaration;

// Hands the document's text to the file chunk by chunk as it is formatted, so
// a save holds no second copy of the file; the first failed write is remembered.
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(int fd) : m_fd(fd) {}
    void write(const void* data, size_t size) override {
        m_ok = m_ok && WriteAll(m_fd, std::string_view(static_cast<const char*>(data), size));
    }
    bool Ok() const { return m_ok; }

private:
    int m_fd;
    bool m_ok = true;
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
        return writer.Ok();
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

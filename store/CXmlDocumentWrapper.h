// One XML document, loaded from and saved to files. Texts are UTF-8.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "CXmlNodeWrapper.h"

namespace caspel {

class CXmlDocumentWrapper {
public:
    // Replaces the content with the file's. False for a missing, unreadable or
    // malformed file, which leaves the document empty (no root element). Comments
    // and processing instructions are kept as nodes; white-space text is dropped;
    // no DTD or external entity is ever loaded.
    bool LoadDocument(const std::string& path);
    // Why the last LoadDocument failed, in a few words ("the file is empty",
    // "not well-formed XML at byte 120: ..."); empty after a successful load.
    const std::string& LoadFailure() const { return m_loadFailure; }

    // Writes the whole document, replacing the file atomically; an empty path
    // means the file it was loaded from. False on any failure, which leaves an
    // existing file as it was.
    bool SaveDocument(const std::string& path);
    // The text SaveDocument writes.
    std::string SavedText();

    // Invalid when the document is empty.
    CXmlNodeWrapper RootElement() const;

    // The first node in document order that the path expression selects; invalid
    // when none matches or the expression is not valid.
    CXmlNodeWrapper SelectFirst(const std::string& expression) const;

private:
    // The file is written in UTF-8 whatever the template declared.
    void DeclareUtf8();

    pugi::xml_document m_document;
    std::string m_loadedFrom;
    std::string m_loadFailure;
};

}  // namespace caspel

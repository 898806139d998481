// The store's string reader: one localized string file, loaded once when the
// object is made, looked up by key.
#pragma once

#include "CXmlDocumentWrapper.h"
#include "OrvaneRecords.h"

namespace caspel {

class CaspelXmlRW final : public XmlRW {
public:
    // Loads the string file named by the last XmlRW factory call; a file that
    // cannot be loaded leaves an object whose every lookup fails.
    CaspelXmlRW();

    // The first element child of the root that carries the key as the value of its
    // attribute at position j gives the text of its child node at position j.
    // An entry without that child gives an empty text. 0 when no entry matches
    // (output untouched); the text is cut to `capacity` with its terminator.
    int GetResourceString(const char16_t* key, char16_t* text, int capacity) override;

private:
    CXmlDocumentWrapper m_document;
};

}  // namespace caspel

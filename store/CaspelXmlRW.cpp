/*
 * Looks up localized text by comparing a key with attribute values and returning the child node at
 * the matching attribute's position. The document is loaded once in the constructor and only read
 * afterwards, so lookups do not depend on each other. Any exception during a lookup ends as result
 * 0, like a key that is not found.
 */
#include "CaspelXmlRW.h"

#include "LibraryState.h"
#include "WideText.h"

namespace caspel {

CaspelXmlRW::CaspelXmlRW() { m_document.LoadDocument(Library().stringFilePath); }

int CaspelXmlRW::GetResourceString(const char16_t* key, char16_t* text, int capacity) {
    if (!key || !text || capacity < 1) return 0;
    try {
        const std::u16string wanted(key);
        // A key without replacement characters or lone surrogates has exactly one
        // UTF-8 spelling, so values compare as bytes instead of being decoded one by one.
        const std::string wantedUtf8 = orvane::Utf8FromWide(wanted);
        const bool compareBytes =
            wanted.find(u'\uFFFD') == std::u16string::npos && orvane::WideFromUtf8(wantedUtf8) == wanted;
        const auto matches = [&](std::string_view value) {
            return compareBytes ? value == wantedUtf8 : orvane::WideFromUtf8(value) == wanted;
        };
        const CXmlNodeWrapper root = m_document.RootElement();
        for (CXmlNodeWrapper entry = root.FirstChild(); entry.IsValid(); entry = entry.NextSibling()) {
            if (entry.NodeKind() != "element") continue;
            int position = 0;
            // The first matching attribute decides. If the key is the value of the second
            // attribute, found is 1 and the text comes from the second child.
            int found = -1;
            entry.ForEachAttribute([&](std::string_view, std::string_view value) {
                if (found < 0 && matches(value)) found = position;
                ++position;
            });
            if (found < 0) continue;
            // ChildAt counts comments and other nodes as well as elements, so a comment placed
            // before the texts in an entry shifts every pairing after it.
            const CXmlNodeWrapper content = entry.ChildAt(found);
            orvane::CopyToField(
                content.IsValid() ? orvane::WideFromUtf8(content.NodeText()) : std::u16string(), text,
                size_t(capacity));
            return 1;
        }
    } catch (...) {
    }
    return 0;
}

}  // namespace caspel

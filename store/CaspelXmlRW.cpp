#include "CaspelXmlRW.h"

#include "LibraryState.h"
#include "WideText.h"

namespace caspel {

CaspelXmlRW::CaspelXmlRW() { m_document.LoadDocument(Library().stringFilePath); }

int CaspelXmlRW::GetResourceString(const char16_t* key, char16_t* text, int capacity) {
    if (!key || !text || capacity < 1) return 0;
    try {
        const std::u16string wanted(key);
        const CXmlNodeWrapper root = m_document.RootElement();
        const int entries = root.ChildCount();
        for (int i = 0; i < entries; ++i) {
            const CXmlNodeWrapper entry = root.ChildAt(i);
            if (entry.NodeKind() != "element") continue;
            const int attributes = entry.AttributeCount();
            for (int j = 0; j < attributes; ++j) {
                if (WideFromUtf8(entry.AttributeValueAt(j)) != wanted) continue;
                const CXmlNodeWrapper content = entry.ChildAt(j);
                CopyToField(content.IsValid() ? WideFromUtf8(content.NodeText()) : std::u16string(), text,
                            size_t(capacity));
                return 1;
            }
        }
    } catch (...) {
    }
    return 0;
}

}  // namespace caspel

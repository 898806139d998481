// The text of a filled profile template, kept between saves. A save puts the
// values that changed into it and writes it out: formatting the whole document
// again would cost as much as parsing it. Every value a fill writes is hex
// digits, which the document's format writes as they are, so the text is the
// template's own text with the values in between.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CXmlDocumentWrapper.h"

namespace caspel {

class FilledText {
public:
    // Cuts the document's text at the given attributes and takes their values
    // from `values`, which the document must hold as well; its text is the
    // reference. False when the cut does not give that text back, for example
    // when the template's own text holds what the cut marks values with.
    bool Cut(CXmlDocumentWrapper& document, const std::vector<pugi::xml_attribute>& attributes,
             const std::vector<std::string>& values);
    // Gives attribute i (in the order of Cut) another value.
    void SetValue(size_t i, std::string_view value);
    // The document's text with the values set.
    const std::string& Text();

private:
    struct Place {
        size_t offset = 0;  // in m_text
        size_t length = 0;
    };

    void Assemble();

    std::vector<std::string> m_between;  // the text before each value in text order, and after the last
    std::vector<size_t> m_order;         // the attribute of each value in text order
    std::vector<std::string> m_values;   // by attribute
    std::vector<Place> m_places;         // by attribute
    std::string m_text;
    bool m_stale = false;
};

}  // namespace caspel

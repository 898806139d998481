/*
 * Keeps a document's saved text cut into the stretches around chosen attribute values, so that new
 * values can be put in without formatting the document again. Cut writes a numbered mark into each
 * attribute, saves, restores the values and then reads the stretches and the order of the marks
 * from that text. SetValue and Text depend on the places and stretches a successful Cut leaves
 * behind.
 */
#include "FilledText.h"

#include <cstring>

namespace caspel {
namespace {

// A mark written in place of a value while the text is cut. DEL is written as
// it is in an attribute, and digits never follow one in a value of the fill.
constexpr char kMark = '\x7F';

std::string MarkOf(size_t i) { return kMark + std::to_string(i) + kMark; }

}  // namespace

bool FilledText::Cut(CXmlDocumentWrapper& document, const std::vector<pugi::xml_attribute>& attributes,
                     const std::vector<std::string>& values) {
    const std::string reference = document.SavedText();
    for (size_t i = 0; i < attributes.size(); ++i) {
        pugi::xml_attribute attribute = attributes[i];
        attribute.set_value(MarkOf(i).c_str());
    }
    const std::string marked = document.SavedText();
    // The values go back before the marks are examined, so a return of false still leaves the
    // document filled.
    for (size_t i = 0; i < attributes.size(); ++i) {
        pugi::xml_attribute attribute = attributes[i];
        attribute.set_value(values[i].data(), values[i].size());
    }

    m_between.clear();
    m_order.clear();
    std::vector<bool> seen(attributes.size(), false);
    size_t from = 0;
    for (size_t at = marked.find(kMark); at != std::string::npos; at = marked.find(kMark, from)) {
        const size_t end = marked.find(kMark, at + 1);
        if (end == std::string::npos) return false;
        size_t i = 0;
        for (size_t d = at + 1; d < end; ++d) {
            // Checking i before each further digit ends a long run of digits before the number can
            // overflow.
            if (marked[d] < '0' || marked[d] > '9' || i > attributes.size()) return false;
            i = i * 10 + size_t(marked[d] - '0');
        }
        if (end == at + 1 || i >= attributes.size() || seen[i]) return false;
        seen[i] = true;
        m_between.push_back(marked.substr(from, at - from));
        m_order.push_back(i);
        from = end + 1;
    }
    m_between.push_back(marked.substr(from));
    if (m_order.size() != attributes.size()) return false;

    m_values = values;
    m_places.assign(attributes.size(), {});
    Assemble();
    return m_text == reference;
}

void FilledText::SetValue(size_t i, std::string_view value) {
    // An equal length moves no later value, so the text is patched in place. Once the text is
    // stale, its offsets wait for Assemble.
    if (value.size() == m_places[i].length && !m_stale) {
        std::memcpy(m_text.data() + m_places[i].offset, value.data(), value.size());
    } else {
        m_stale = true;
    }
    // Kept in both cases, since a later Assemble rebuilds the text from m_values alone.
    m_values[i].assign(value);
}

const std::string& FilledText::Text() {
    if (m_stale) Assemble();
    return m_text;
}

void FilledText::Assemble() {
    m_text.clear();
    for (size_t k = 0; k < m_order.size(); ++k) {
        m_text += m_between[k];
        const size_t i = m_order[k];
        m_places[i] = {m_text.size(), m_values[i].size()};
        m_text += m_values[i];
    }
    // There is one stretch more than there are values: the text after the last one.
    m_text += m_between.back();
    m_stale = false;
}

}  // namespace caspel

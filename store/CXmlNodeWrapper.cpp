/*
 * Reads and edits one place in a pugixml tree, held as either a node handle or an attribute
 * handle. While the attribute handle is set, child and attribute queries answer as if nothing lay
 * below, and name, kind and text come from the attribute. Null pugixml handles walk as empty and
 * give empty strings, so stepping past the end needs no check of its own. SetAttributes relies on
 * FindAttributes to match or append every name first, then writes the values through the handles
 * it got back.
 */
#include "CXmlNodeWrapper.h"

#include <vector>

namespace caspel {
namespace {

// Appends text and CDATA in document order, descending into elements only, so comments and
// processing instructions add nothing: <a>x<!--c--><b>y</b></a> gives "xy".
void AppendText(pugi::xml_node node, std::string& text) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            AppendText(child, text);
        }
    }
}

}  // namespace

int CXmlNodeWrapper::ChildCount() const {
    if (m_attribute) return 0;
    int count = 0;
    for (auto it = m_node.begin(); it != m_node.end(); ++it) ++count;
    return count;
}

CXmlNodeWrapper CXmlNodeWrapper::ChildAt(int i) const {
    if (m_attribute || i < 0) return {};
    pugi::xml_node child = m_node.first_child();
    // Running out of siblings ends the loop with a null handle, which is how an index past the
    // last child becomes an invalid node.
    for (; child && i > 0; --i) child = child.next_sibling();
    return CXmlNodeWrapper(child);
}

CXmlNodeWrapper CXmlNodeWrapper::FirstChild() const {
    return m_attribute ? CXmlNodeWrapper() : CXmlNodeWrapper(m_node.first_child());
}

CXmlNodeWrapper CXmlNodeWrapper::NextSibling() const {
    return m_attribute ? CXmlNodeWrapper() : CXmlNodeWrapper(m_node.next_sibling());
}

std::string CXmlNodeWrapper::LocalName() const {
    const std::string name = m_attribute ? m_attribute.name() : m_node.name();
    // Only the part up to the first colon is cut, so "a:b" gives "b" and a name without a colon is
    // returned whole.
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string CXmlNodeWrapper::NodeKind() const {
    if (m_attribute) return "attribute";
    switch (m_node.type()) {
        case pugi::node_element:
            return "element";
        case pugi::node_pcdata:
            return "text";
        case pugi::node_cdata:
            return "cdatasection";
        case pugi::node_comment:
            return "comment";
        case pugi::node_pi:
        case pugi::node_declaration:
            return "processinginstruction";
        case pugi::node_doctype:
            return "documenttype";
        case pugi::node_document:
            return "document";
        case pugi::node_null:
            break;
    }
    return {};
}

std::string CXmlNodeWrapper::NodeText() const {
    if (m_attribute) return m_attribute.value();
    // Text, CDATA, comments and processing instructions hold their own value; only elements and
    // the document have to gather it from below.
    if (m_node.type() != pugi::node_element && m_node.type() != pugi::node_document) return m_node.value();
    std::string text;
    AppendText(m_node, text);
    return text;
}

pugi::xml_attribute CXmlNodeWrapper::AttributeAt(int i) const {
    if (m_attribute || i < 0) return {};
    pugi::xml_attribute attribute = m_node.first_attribute();
    for (; attribute && i > 0; --i) attribute = attribute.next_attribute();
    return attribute;
}

int CXmlNodeWrapper::AttributeCount() const {
    if (m_attribute) return 0;
    int count = 0;
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute()) ++count;
    return count;
}

std::string CXmlNodeWrapper::AttributeNameAt(int i) const { return AttributeAt(i).name(); }

std::string CXmlNodeWrapper::AttributeValueAt(int i) const { return AttributeAt(i).value(); }

void CXmlNodeWrapper::FindAttributes(std::span<const std::string_view> names,
                                     std::span<pugi::xml_attribute> found) {
    if (m_attribute || m_node.type() != pugi::node_element) return;
    for (pugi::xml_attribute& f : found) f = pugi::xml_attribute();
    size_t position = 0;
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute(), ++position) {
        // With names {A, B} and attributes in the order B, A, the try at position 0 fails and the
        // scan finds B at index 1.
        const size_t i = IndexOfName(names, position, a.name());
        // only the first attribute of a name counts
        if (i < names.size() && !found[i]) found[i] = a;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (found[i]) continue;
        // The view need not be zero-terminated, but append_attribute takes a C string, hence the
        // copy.
        const std::string name(names[i]);
        found[i] = m_node.append_attribute(name.c_str());
    }
}

void CXmlNodeWrapper::SetAttributes(std::span<const NamedText> attributes) {
    std::vector<std::string_view> names;
    for (const NamedText& attribute : attributes) names.push_back(attribute.name);
    // The handles start out null, so on a node that is not an element, where FindAttributes
    // returns without touching them, the loop below writes nothing.
    std::vector<pugi::xml_attribute> found(names.size());
    FindAttributes(names, found);
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i]) found[i].set_value(attributes[i].value.data(), attributes[i].value.size());
}

}  // namespace caspel

// One node of a loaded XML document, possibly invalid. Texts are UTF-8. A node
// refers into the document that made it and must not outlive it.
//
// Child positions count every node kind the files may hold between elements:
// elements, comments, processing instructions, CDATA and real text. White-space
// text is never a node (the document drops it when loading).
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>

namespace caspel {

class CXmlNodeWrapper {
public:
    CXmlNodeWrapper() = default;
    explicit CXmlNodeWrapper(pugi::xml_node node) : m_node(node) {}
    explicit CXmlNodeWrapper(pugi::xpath_node node) : m_node(node.node()), m_attribute(node.attribute()) {}

    bool IsValid() const { return m_node || m_attribute; }

    // 0 for an invalid node.
    int ChildCount() const;
    // Invalid when i is out of range.
    CXmlNodeWrapper ChildAt(int i) const;
    // Walking the children in order costs one step per child, where ChildAt
    // counts from the first child every time. Invalid past the last one.
    CXmlNodeWrapper FirstChild() const;
    CXmlNodeWrapper NextSibling() const;

    // The name without a namespace prefix; empty for an invalid node.
    std::string LocalName() const;
    // "element", "text", "comment", ...; empty for an invalid node.
    std::string NodeKind() const;
    // The text content of the node and its descendants; an attribute's value.
    std::string NodeText() const;

    // 0 for an invalid node and for nodes without attributes.
    int AttributeCount() const;
    // Whether AttributeCount() would be above 0, without counting.
    bool HasAttributes() const { return !m_attribute && m_node.first_attribute(); }
    // Empty when i is out of range.
    std::string AttributeNameAt(int i) const;
    std::string AttributeValueAt(int i) const;
    // Calls `take(name, value)` for every attribute in document order; the views
    // live as long as the document leaves the attribute alone.
    template <typename Take>
    void ForEachAttribute(Take take) const {
        if (m_attribute) return;
        for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
            take(std::string_view(a.name()), std::string_view(a.value()));
    }
    // Calls `take(i, value)` for every attribute, in document order, whose name
    // is names[i]; others are passed over. Files written from a template carry
    // their attributes in the order of `names`, so each name is first tried
    // against the attribute at its own position: a file in that order is read
    // with one name comparison per attribute.
    template <typename Take>
    void ForEachNamedAttribute(std::span<const std::string_view> names, Take take) const {
        if (m_attribute) return;
        size_t position = 0;
        for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute(), ++position) {
            const size_t i = IndexOfName(names, position, a.name());
            if (i < names.size()) take(i, a.value());
        }
    }
    struct NamedText {
        std::string_view name;
        std::string_view value;
    };
    // Finds the first attribute of each name, appending the missing ones with an
    // empty value in the order given, in one walk over the element's attributes;
    // found[i] is names[i]'s. Only elements carry attributes: on other nodes every
    // found[i] is left null.
    void FindAttributes(std::span<const std::string_view> names, std::span<pugi::xml_attribute> found);
    // Creates each attribute or replaces its value (the first of that name), in
    // one walk over the element's attributes; missing ones are appended in the
    // order given. Only elements carry attributes.
    void SetAttributes(std::span<const NamedText> attributes);
    void SetAttribute(std::string_view name, std::string_view value) { SetAttributes({{{name, value}}}); }

private:
    pugi::xml_attribute AttributeAt(int i) const;
    // The zero-terminated name equals `wanted`, without measuring the name first.
    static bool NameIs(const char* name, std::string_view wanted) {
        for (const char c : wanted)
            if (*name++ != c) return false;
        return *name == '\0';
    }
    // The index in `names` of `name`, tried first at `expected`; names.size() when absent.
    static size_t IndexOfName(std::span<const std::string_view> names, size_t expected, const char* name) {
        if (expected < names.size() && NameIs(name, names[expected])) return expected;
        for (size_t i = 0; i < names.size(); ++i)
            if (i != expected && NameIs(name, names[i])) return i;
        return names.size();
    }

    pugi::xml_node m_node;
    pugi::xml_attribute m_attribute;
};

}  // namespace caspel

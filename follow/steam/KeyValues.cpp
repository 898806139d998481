/*
 * Parses quoted keys, quoted values and nested blocks into a tree by recursive descent. Parse
 * checks the size and starts a Reader on an unnamed top block; ReadChildren calls itself for a
 * nested block, with one position and one line counter shared by all levels. The first failure
 * stores its reason and passes false up through the levels, so Parse returns a whole tree or none.
 */
#include "KeyValues.h"

#include <algorithm>

namespace orvane {

namespace {

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool SameKey(std::string_view a, std::string_view b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

// Holds only a view of the text, which must outlive the reader. Position and line are not reset,
// so one reader serves one parse.
class KeyValues::Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // Reads pairs and blocks into `into` up to a '}' (inside a block) or the end.
    bool ReadChildren(KeyValues& into, int depth) {
        while (true) {
            SkipSpaceAndComments();
            if (m_at == m_text.size()) {
                if (depth > 0)
                    return Fail("a block opened on line " + std::to_string(m_openedOn) + " is not closed");
                return true;
            }
            if (m_text[m_at] == '}') {
                if (depth == 0) return Fail("a '}' closes no block");
                ++m_at;
                return true;
            }
            KeyValues child;
            if (!ReadQuoted(child.m_key, "a key")) return false;
            SkipSpaceAndComments();
            if (m_at < m_text.size() && m_text[m_at] == '{') {
                // The top level is depth 0, so 32 nested blocks are read and the 33rd is refused
                // before the recursion.
                if (depth + 1 > kMaxDepth)
                    return Fail("blocks are nested deeper than " + std::to_string(kMaxDepth));
                ++m_at;
                child.m_block = true;
                // The enclosing block's line is put back once the inner block closes, so that a
                // '}' missing later is blamed on the block still open.
                const size_t openedOn = m_openedOn;
                m_openedOn = m_line;
                if (!ReadChildren(child, depth + 1)) return false;
                m_openedOn = openedOn;
            } else if (!ReadQuoted(child.m_value, "the value of \"" + child.m_key + "\"")) {
                return false;
            }
            // Repeated keys are all kept, in file order; the lookups take the first.
            into.m_children.push_back(std::move(child));
        }
    }

    const std::string& Why() const { return m_why; }

private:
    bool Fail(const std::string& what) {
        m_why = "line " + std::to_string(m_line) + ": " + what;
        return false;
    }

    void SkipSpaceAndComments() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                ++m_at;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_at;
            } else if (m_text.substr(m_at, 2) == "//") {
                // Stops at the newline, not after it, so that the next turn counts the line.
                const size_t end = m_text.find('\n', m_at);
                m_at = end == std::string_view::npos ? m_text.size() : end;
            } else {
                return;
            }
        }
    }

    bool ReadQuoted(std::string& out, const std::string& what) {
        if (m_at == m_text.size()) return Fail(what + " is missing at the end");
        if (m_text[m_at] != '"') return Fail(what + " is not in double quotes");
        const size_t startLine = m_line;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (c == '\n') ++m_line;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last character leaves the loop and is reported as a quote
            // that is not closed.
            if (++m_at == m_text.size()) break;
            switch (m_text[m_at]) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '"':
                    out += '"';
                    break;
                default:
                    return Fail("'\\" + std::string(1, m_text[m_at]) + "' is no escape");
            }
        }
        // Newlines inside the quotes have moved m_line on; going back makes the message name the
        // line where the quote opens.
        m_line = startLine;
        return Fail("a quote opened here is not closed");
    }

    std::string_view m_text;
    size_t m_at = 0;
    size_t m_line = 1;
    size_t m_openedOn = 1;
    std::string m_why;
};

std::optional<KeyValues> KeyValues::Parse(std::string_view text, std::string& why) {
    if (text.size() > kMaxBytes) {
        why = "larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
        return std::nullopt;
    }
    KeyValues top;
    top.m_block = true;
    Reader reader(text);
    if (!reader.ReadChildren(top, 0)) {
        why = reader.Why();
        return std::nullopt;
    }
    return top;
}

// The pointer goes into m_children and holds only while this object lives and its children stay
// unchanged.
const KeyValues* KeyValues::Find(std::string_view key) const {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [&](const KeyValues& child) { return SameKey(child.m_key, key); });
    return found == m_children.end() ? nullptr : &*found;
}

// Passes over a block of the same name, which Find would return.
std::optional<std::string> KeyValues::ValueOf(std::string_view key) const {
    for (const KeyValues& child : m_children)
        if (!child.m_block && SameKey(child.m_key, key)) return child.m_value;
    return std::nullopt;
}

}  // namespace orvane

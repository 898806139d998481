// Valve's KeyValues text, as Steam writes its app manifests (appmanifest_*.acf)
// and its list of libraries (libraryfolders.vdf): "key" "value" pairs and
// "key" { ... } blocks, nested. The reader is strict: keys and values are
// quoted, '\' escapes n, t, '\' and '"', "//" starts a comment to the end of
// the line; anything else is refused with its line named.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class KeyValues {
public:
    // Steam's files are a few kilobytes; a larger file or deeper nesting is no
    // file of Steam's, and reading it stops before it costs memory or stack.
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;

    // The top-level pairs and blocks of `text`, or nothing with `why` naming the
    // line and what is wrong there ("line 3: a block is not closed").
    static std::optional<KeyValues> Parse(std::string_view text, std::string& why);

    const std::string& Key() const { return m_key; }
    // The value of a pair; empty for a block.
    const std::string& Value() const { return m_value; }
    bool IsBlock() const { return m_block; }
    const std::vector<KeyValues>& Children() const { return m_children; }

    // The first child named `key`, in any letter case as Steam reads its keys;
    // nullptr when there is none.
    const KeyValues* Find(std::string_view key) const;
    // The value of the first pair named `key`; nothing when there is no such pair.
    std::optional<std::string> ValueOf(std::string_view key) const;

private:
    class Reader;

    std::string m_key;
    std::string m_value;
    bool m_block = false;
    std::vector<KeyValues> m_children;
};

}  // namespace orvane

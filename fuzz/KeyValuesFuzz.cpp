// Steam's KeyValues files (app manifests, libraryfolders.vdf): the fuzzed bytes
// are such a file. Reading ends, no block is nested deeper than the bound, a
// refusal names a line of the text, and what was read, written out again with
// its escapes, reads back the same.
#include <algorithm>
#include <string>
#include <string_view>

#include "FuzzWorkspace.h"
#include "KeyValues.h"

using orvane::KeyValues;
using orvane::fuzz::Fail;

namespace {

// Escapes just the quote, the backslash, the newline and the tab; other bytes, control characters
// included, go out raw. The backslash has to be escaped too, or a text ending in one would swallow
// the closing quote.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// The key of `block` itself is not written, only its children, so the root that Parse returns
// gives back a whole file. Every key and value is quoted, which keeps a brace or space inside one
// from being read as structure.
std::string Written(const KeyValues& block) {
    std::string out;
    for (const KeyValues& child : block.Children())
        out += Quoted(child.Key()) +
               (child.IsBlock() ? " {\n" + Written(child) + "}\n" : " " + Quoted(child.Value()) + "\n");
    return out;
}

// The outermost block does not count: a file of plain pairs gives 0, and "a" { "b" { } } gives 2,
// an empty block counting as a level.
int Depth(const KeyValues& block) {
    int deepest = 0;
    for (const KeyValues& child : block.Children())
        if (child.IsBlock()) deepest = std::max(deepest, 1 + Depth(child));
    return deepest;
}

// Order matters, and the sizes are compared first so that the index stays inside both lists.
bool Same(const KeyValues& a, const KeyValues& b) {
    if (a.Key() != b.Key() || a.Value() != b.Value() || a.IsBlock() != b.IsBlock() ||
        a.Children().size() != b.Children().size())
        return false;
    for (size_t i = 0; i < a.Children().size(); ++i)
        if (!Same(a.Children()[i], b.Children()[i])) return false;
    return true;
}

size_t Lines(std::string_view text) {
    size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<KeyValues> read = KeyValues::Parse(text, why);
    if (!read) {
        if (!why.starts_with("line ")) Fail("a refusal names no line");
        // Reads the digits after the five characters of "line " and stops at the first other
        // character; with no digits there, stoul throws and the uncaught exception ends the run as
        // well.
        const size_t line = std::stoul(why.substr(5));
        if (line < 1 || line > Lines(text)) Fail("a refusal names a line the text does not have");
        return 0;
    }
    if (Depth(*read) > KeyValues::kMaxDepth) Fail("blocks nested deeper than the bound were read");
    // The trees are compared, not the texts, since Written uses its own spacing and quoting.
    const std::optional<KeyValues> again = KeyValues::Parse(Written(*read), why);
    if (!again) Fail("what was read, written out again, is refused");
    if (!Same(*read, *again)) Fail("what was read, written out again, reads back otherwise");
    return 0;
}

/*
 * Compiles a glob into tokens and matches whole ids against it, ignoring the case of ASCII
 * letters. Compile walks the pattern once, stores plain characters in lower case and hands each
 * '[' to SetReader, which returns a 256-bit set; a bad pattern gives nothing and a reason in
 * `why`. Matches then walks the tokens along the id and asks TokenTakes about one byte at a time.
 * It works on bytes throughout, so '?' takes one byte of a longer UTF-8 character.
 */
#include "FollowGlob.h"

#include <array>
#include <limits>

#include "PrintableText.h"

namespace orvane {

namespace {

unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Both cases go in while the set is built, so a match can test the id's byte as it stands.
void AddFolded(std::bitset<256>& set, unsigned char c) {
    set.set(c);
    set.set(Lower(c));
    set.set(Upper(c));
}

// `c` is unsigned, so bytes from 0x80 up lie above the ASCII ranges tested here and belong to no
// class.
bool InRange(unsigned char c, char low, char high) { return c >= low && c <= high; }
bool IsUpper(unsigned char c) { return InRange(c, 'A', 'Z'); }
bool IsLower(unsigned char c) { return InRange(c, 'a', 'z'); }
bool IsAlpha(unsigned char c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(unsigned char c) { return InRange(c, '0', '9'); }
bool IsAlnum(unsigned char c) { return IsAlpha(c) || IsDigit(c); }
bool IsXdigit(unsigned char c) { return IsDigit(c) || InRange(c, 'a', 'f') || InRange(c, 'A', 'F'); }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsSpace(unsigned char c) { return c == ' ' || InRange(c, '\t', '\r'); }
bool IsCntrl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool IsGraph(unsigned char c) { return InRange(c, '!', '~'); }
bool IsPrint(unsigned char c) { return InRange(c, ' ', '~'); }
bool IsPunct(unsigned char c) { return IsGraph(c) && !IsAlnum(c); }

// The classes of the "C" locale: the program's own locale never changes what a rule matches.
struct CharClass {
    std::string_view name;
    bool (*has)(unsigned char);
};
constexpr std::array<CharClass, 12> kClasses = {{{"alnum", IsAlnum},
                                                 {"alpha", IsAlpha},
                                                 {"blank", IsBlank},
                                                 {"cntrl", IsCntrl},
                                                 {"digit", IsDigit},
                                                 {"graph", IsGraph},
                                                 {"lower", IsLower},
                                                 {"print", IsPrint},
                                                 {"punct", IsPunct},
                                                 {"space", IsSpace},
                                                 {"upper", IsUpper},
                                                 {"xdigit", IsXdigit}}};

// Positions count from 0 in the code and from 1 in messages.
std::string At(size_t position) { return " at character " + std::to_string(position + 1); }

// Reads the set of a '[' at `open`; on success `p` is past its ']'.
class SetReader {
public:
    SetReader(std::string_view pattern, size_t open) : m_pattern(pattern), m_open(open), m_p(open + 1) {}

    std::optional<std::bitset<256>> Read(std::string& why) {
        std::bitset<256> set;
        const bool negated = m_p < m_pattern.size() && (m_pattern[m_p] == '!' || m_pattern[m_p] == '^');
        if (negated) ++m_p;
        // a ']' right after the opening stands for itself
        for (bool first = true;; first = false) {
            if (m_p >= m_pattern.size()) {
                why = "the '['" + At(m_open) + " has no closing ']'";
                return std::nullopt;
            }
            // "[]a]" holds ']' and 'a', while "[]" takes its ']' as a member and then fails as
            // unclosed.
            if (m_pattern[m_p] == ']' && !first) {
                ++m_p;
                // The set is flipped after folding, so "[!a]" refuses 'A' as well as 'a'.
                return negated ? ~set : set;
            }
            if (!ReadMember(set, why)) return std::nullopt;
        }
    }
    size_t End() const { return m_p; }

private:
    // Adds one class, range or single character and moves `m_p` past it. The caller has checked
    // that `m_p` is inside the pattern.
    bool ReadMember(std::bitset<256>& set, std::string& why) {
        const std::string_view rest = m_pattern.substr(m_p);
        if (rest.starts_with("[:")) return ReadClass(set, why);
        if (rest.starts_with("[.") || rest.starts_with("[=")) {
            why = "'" + std::string(rest.substr(0, 2)) + "'" + At(m_p) +
                  " is not understood; write the character itself";
            return false;
        }
        const auto low = ReadCharacter(why);
        if (!low) return false;
        // A '-' makes a range only when a character other than ']' follows: "[a-]" holds 'a' and
        // '-'. A '-' that ends the pattern becomes a member, and Read then reports the missing
        // ']'.
        if (m_p + 1 < m_pattern.size() && m_pattern[m_p] == '-' && m_pattern[m_p + 1] != ']') {
            const size_t dash = m_p++;
            const auto high = ReadCharacter(why);
            if (!high) return false;
            // The ends are compared as written, before folding: "[a-Z]" runs backwards, since 'a'
            // is 97 and 'Z' is 90.
            if (*high < *low) {
                why = "the range " + Printable(std::string{char(*low), '-', char(*high)}) + At(dash) +
                      " runs backwards";
                return false;
            }
            // The counter is wider than a byte, so a range that ends at 255 still ends the loop.
            for (unsigned c = *low; c <= *high; ++c) AddFolded(set, static_cast<unsigned char>(c));
            return true;
        }
        AddFolded(set, *low);
        return true;
    }

    bool ReadClass(std::bitset<256>& set, std::string& why) {
        // The search starts after the "[:", which keeps the length of the name below from going
        // under zero.
        const size_t close = m_pattern.find(":]", m_p + 2);
        if (close == std::string_view::npos) {
            why = "the '[:'" + At(m_p) + " has no closing ':]'";
            return false;
        }
        const std::string_view name = m_pattern.substr(m_p + 2, close - m_p - 2);
        for (const CharClass& charClass : kClasses) {
            if (charClass.name != name) continue;
            for (unsigned c = 0; c < 256; ++c) {
                // Folding applies here too, so [:upper:] and [:lower:] each take letters of both
                // cases.
                if (charClass.has(static_cast<unsigned char>(c)))
                    AddFolded(set, static_cast<unsigned char>(c));
            }
            m_p = close + 2;
            return true;
        }
        why = "there is no character class [:" + Printable(name) + ":]" + At(m_p);
        return false;
    }

    std::optional<unsigned char> ReadCharacter(std::string& why) {
        // A backslash makes the next character plain, so "[a\]]" holds 'a' and ']'. One at the
        // very end leaves nothing to read, and the set counts as unclosed.
        if (m_pattern[m_p] == '\\' && ++m_p >= m_pattern.size()) {
            why = "the '['" + At(m_open) + " has no closing ']'";
            return std::nullopt;
        }
        return static_cast<unsigned char>(m_pattern[m_p++]);
    }

    std::string_view m_pattern;
    size_t m_open;
    size_t m_p;
};

}  // namespace

std::optional<FollowGlob> FollowGlob::Compile(std::string_view pattern, std::string& why) {
    std::vector<Token> tokens;
    std::vector<std::bitset<256>> sets;
    for (size_t p = 0; p < pattern.size();) {
        const char c = pattern[p];
        if (c == '*') {
            // A run of '*' means the same as one, so it becomes one token.
            if (tokens.empty() || tokens.back().kind != Token::kStar) tokens.push_back({Token::kStar});
            ++p;
        } else if (c == '?') {
            tokens.push_back({Token::kAny});
            ++p;
        } else if (c == '[') {
            SetReader reader(pattern, p);
            const auto set = reader.Read(why);
            if (!set) return std::nullopt;
            // The token keeps the set's index in 16 bits: 65536 sets get the indexes 0 to 65535,
            // and one more is refused before its index would wrap to 0.
            if (sets.size() > std::numeric_limits<uint16_t>::max()) {
                why = "the pattern has more than " + std::to_string(sets.size()) + " sets";
                return std::nullopt;
            }
            tokens.push_back({Token::kSet, 0, uint16_t(sets.size())});
            sets.push_back(*set);
            p = reader.End();
        } else {
            // The character after a backslash is taken as it is, so "\*" matches a star.
            if (c == '\\' && ++p >= pattern.size()) {
                why = "the pattern ends in '\\', which stands for nothing";
                return std::nullopt;
            }
            tokens.push_back({Token::kByte, Lower(static_cast<unsigned char>(pattern[p++]))});
        }
    }
    return FollowGlob(std::move(tokens), std::move(sets));
}

bool FollowGlob::TokenTakes(const Token& token, unsigned char c) const {
    switch (token.kind) {
        case Token::kByte:
            return token.byte == Lower(c);
        case Token::kSet:
            // No Lower here: the set already holds both cases.
            return m_sets[token.set].test(c);
        case Token::kAny:
            return true;
        case Token::kStar:
            break;
    }
    return false;
}

bool FollowGlob::Matches(std::string_view id) const {
    // Every token but '*' takes one character, so only the last '*' needs
    // trying again with one character more: no backtracking beyond it.
    size_t i = 0;
    size_t t = 0;
    std::optional<size_t> star;
    size_t starFrom = 0;
    while (i < id.size()) {
        if (t < m_tokens.size() && m_tokens[t].kind == Token::kStar) {
            // The star is first tried as taking nothing; its place is kept for a retry, and a
            // later star replaces it.
            star = t++;
            starFrom = i;
        } else if (t < m_tokens.size() && TokenTakes(m_tokens[t], static_cast<unsigned char>(id[i]))) {
            ++t;
            ++i;
        } else if (star) {
            // The star takes one character more and the tokens after it start over. With "*ab" on
            // "aab", 'a' fits at 0 but 'b' fails at 1; the retry from 1 fits both and matches.
            t = *star + 1;
            i = ++starFrom;
        } else {
            return false;
        }
    }
    while (t < m_tokens.size() && m_tokens[t].kind == Token::kStar) ++t;
    // Tokens left over mean the id was too short. An empty pattern matches only an empty id.
    return t == m_tokens.size();
}

}  // namespace orvane

// A shell glob as a rule of Follow.ini writes it, matched against an
// application's id without regard to letter case.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class FollowGlob {
public:
    // The glob of `pattern`: '*' any run of characters, '?' one character, '[...]'
    // one of a set ('!' or '^' first for none of it, ranges a-z, classes such as
    // [:digit:]) and '\' taking the next character as it is. Nothing, with `why`
    // saying what is wrong, for a pattern no shell would read the same way (an
    // unclosed '[', a backward range, an unknown class, a '\' at the end).
    static std::optional<FollowGlob> Compile(std::string_view pattern, std::string& why);

    // Whether the glob matches the whole of `id`; ASCII letters match in either
    // case, other bytes as they are. Takes time in proportion to the lengths of
    // pattern and id multiplied, never more.
    bool Matches(std::string_view id) const;

private:
    // Four bytes per character of the pattern, and a set's bytes beside.
    struct Token {
        enum Kind : unsigned char { kByte, kSet, kAny, kStar } kind = kByte;
        unsigned char byte = 0;  // for kByte, in lower case
        uint16_t set = 0;        // for kSet, an index into m_sets
    };

    FollowGlob(std::vector<Token> tokens, std::vector<std::bitset<256>> sets)
        : m_tokens(std::move(tokens)), m_sets(std::move(sets)) {}
    bool TokenTakes(const Token& token, unsigned char c) const;

    std::vector<Token> m_tokens;
    std::vector<std::bitset<256>> m_sets;  // the bytes each '[...]' stands for, both letter cases
};

}  // namespace orvane

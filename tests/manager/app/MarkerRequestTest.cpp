/*
 * Checks the one-line text form of a request in both directions. Parse takes a line without its
 * newline and refuses whatever deviates from the exact form, while Line writes the newline and
 * drops a token that Parse would not accept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarkerRequest.h"

using namespace orvane;

namespace {

TEST(MarkerRequest, LinesReadAsTheyWereWritten) {
    const struct {
        const char* line;
        MarkerRequest::Kind kind;
        bool rules;
        const char* token;
    } cases[] = {
        {"QUIT", MarkerRequest::Kind::Quit, false, ""},
        {"OPEN", MarkerRequest::Kind::Open, false, ""},
        {"OPEN RULES", MarkerRequest::Kind::Open, true, ""},
        {"OPEN TOKEN=gnome-shell/Orvane2/2-3-host_TIME42", MarkerRequest::Kind::Open, false,
         "gnome-shell/Orvane2/2-3-host_TIME42"},
        {"OPEN RULES TOKEN=abc", MarkerRequest::Kind::Open, true, "abc"},
    };
    for (const auto& c : cases) {
        const auto request = MarkerRequest::Parse(c.line);
        ASSERT_TRUE(request) << c.line;
        EXPECT_EQ(request->kind, c.kind) << c.line;
        EXPECT_EQ(request->rules, c.rules) << c.line;
        EXPECT_EQ(request->activationToken, c.token) << c.line;
        // Writing the parsed request must give back the same text, which also fixes the order:
        // RULES stands before TOKEN.
        EXPECT_EQ(request->Line(), std::string(c.line) + "\n");
    }
}

// These are near misses: wrong case, trailing or doubled blanks, repeated words, an empty token
// and control characters inside one.
TEST(MarkerRequest, OtherLinesAreNoRequest) {
    for (const char* line : {"", "quit", "QUIT ", "QUITTING", "OPENED", "OPEN ", "OPEN  RULES", "OPEN RULES RULES",
                             "OPEN SHOW", "OPEN TOKEN=", "OPEN TOKEN=a TOKEN=b", "OPEN TOKEN=a\tb",
                             "OPEN TOKEN=\x1b[2J"})
        EXPECT_FALSE(MarkerRequest::Parse(line)) << line;
    // The limit is inclusive: a token of exactly kLongestToken characters is accepted, and one
    // more is refused.
    EXPECT_FALSE(MarkerRequest::Parse("OPEN TOKEN=" + std::string(MarkerRequest::kLongestToken + 1, 'x')));
    EXPECT_TRUE(MarkerRequest::Parse("OPEN TOKEN=" + std::string(MarkerRequest::kLongestToken, 'x')));
}

// A token that could not be read back (a blank, a control character, too long)
// is left out: the request still asks for the window.
TEST(MarkerRequest, ATokenThatDoesNotFitIsLeftOut) {
    for (const std::string& token :
         std::vector<std::string>{"with blank", "line\nbreak", std::string(MarkerRequest::kLongestToken + 1, 'x')}) {
        MarkerRequest request;
        request.rules = true;
        request.activationToken = token;
        // Written out, "with blank" would end the token at "with" and leave "blank" as an unknown
        // word, so the whole request would be refused.
        EXPECT_EQ(request.Line(), "OPEN RULES\n");
    }
}

}  // namespace

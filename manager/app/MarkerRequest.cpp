/*
 * Writes and reads the one-line requests between managers. Line and Parse share the same words and
 * the same token check, so Parse accepts what Line builds once the line break is off.
 */
#include "MarkerRequest.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr std::string_view kQuit = "QUIT";
constexpr std::string_view kOpen = "OPEN";
constexpr std::string_view kRules = "RULES";
constexpr std::string_view kToken = "TOKEN=";

}  // namespace

std::string MarkerRequest::Line() const {
    if (kind == Kind::Quit) return std::string(kQuit) + "\n";
    std::string line(kOpen);
    if (rules) line += " " + std::string(kRules);
    if (TokenFits(activationToken)) line += " " + std::string(kToken) + activationToken;
    return line + "\n";
}

std::optional<MarkerRequest> MarkerRequest::Parse(std::string_view line) {
    MarkerRequest request;
    if (line == kQuit) {
        request.kind = Kind::Quit;
        return request;
    }
    if (line.substr(0, kOpen.size()) != kOpen) return std::nullopt;
    std::string_view rest = line.substr(kOpen.size());
    // Each round takes one blank and one word. The words may come in either order, but a repeated,
    // unknown or empty one refuses the whole line: "OPEN RULES" sets rules, while a second blank
    // between the two yields an empty word and fails.
    while (!rest.empty()) {
        if (rest.front() != ' ') return std::nullopt;
        rest.remove_prefix(1);
        const std::string_view word = rest.substr(0, rest.find(' '));
        rest.remove_prefix(word.size());
        if (word == kRules && !request.rules) {
            request.rules = true;
        } else if (word.substr(0, kToken.size()) == kToken && request.activationToken.empty() &&
                   TokenFits(word.substr(kToken.size()))) {
            request.activationToken = std::string(word.substr(kToken.size()));
        } else {
            return std::nullopt;
        }
    }
    return request;
}

bool MarkerRequest::TokenFits(std::string_view token) {
    // A blank would end the token early, a line break the whole request.
    return !token.empty() && token.size() <= kLongestToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace orvane

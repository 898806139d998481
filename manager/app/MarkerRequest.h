// What a newcomer asks of the running manager through its instance marker: one
// line, read and written here for both sides.
//
//   QUIT\n                    end (the install tool at removal; older managers)
//   OPEN[ RULES][ TOKEN=t]\n  a new start: raise the window, with the
//                             application rules when RULES is given; t is the
//                             newcomer's activation token, which lets the
//                             desktop bring the window to the front
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

struct MarkerRequest {
    enum class Kind { Quit, Open };

    Kind kind = Kind::Open;
    bool rules = false;
    std::string activationToken;

    // The request as it goes over the socket, line break included.
    std::string Line() const;
    // `line` without its line break; none for a line that is no request.
    static std::optional<MarkerRequest> Parse(std::string_view line);
    // A token the request may carry: printable ASCII without blanks, 1 to
    // kLongestToken bytes; anything else is left out rather than sent.
    static bool TokenFits(std::string_view token);

    static constexpr size_t kLongestToken = 256;
};

}  // namespace orvane

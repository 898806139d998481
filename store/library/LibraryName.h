// The names of library profiles: the user's own words, which the command line,
// the rules of Follow.ini and the manager all use to pick one.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

inline constexpr size_t kLongestLibraryName = 64;  // characters, not bytes

// Why `name` (UTF-8) cannot name a library profile, or an empty text when it
// can: 1 to 64 characters of well-formed UTF-8 without control characters or
// blanks at either end, not a number alone (numbers are profiles of the mouse) and
// not "keep" (the word of Otherwise for no profile).
std::string LibraryNameProblem(std::string_view name);

// The name as two names are compared: in lower case, so that "Quake" and
// "QUAKE" are the same profile.
std::u32string LibraryNameKey(std::string_view name);

}  // namespace orvane

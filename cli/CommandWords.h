// Words of orvanectl's commands: numbers as they are typed, words as messages name them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The value of plain decimal digits; nothing when `word` holds anything else, is
// empty, or has more than 9 digits (a value no command takes).
std::optional<uint32_t> ParseDecimal(std::string_view word);

// A profile number as typed: a value from 1 in at most 3 digits; nothing otherwise.
std::optional<int> ParseProfileNumber(std::string_view word);

// `value` as `digits` lower-case hex digits at least, as identifiers and
// checksums are shown.
std::string HexWord(unsigned value, int digits);
// `count` bytes as two lower-case hex digits each, as pages and descriptors are shown.
std::string HexBytes(const uint8_t* bytes, size_t count);

// The word in single quotes, as a message names it.
std::string Quoted(std::string_view word);

}  // namespace orvane

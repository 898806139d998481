// The library slots: the mouse's profiles that the follower may fill with
// profiles of the library (LibrarySlots= of [Follow] in Follow.ini, "5" or
// "4,5"); the follower never writes the others.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::string_view kLibrarySlotsKey = "LibrarySlots";

// The slots when Follow.ini names none: the mouse's last profile.
std::vector<int> DefaultLibrarySlots(int profileCount);

// The slots (from 1, ascending, each once) that `text` lists, separated by
// commas, or nothing with `why` saying what is wrong.
std::optional<std::vector<int>> ParseLibrarySlots(std::string_view text, int profileCount, std::string& why);

// "4,5".
std::string LibrarySlotsText(const std::vector<int>& slots);

}  // namespace orvane

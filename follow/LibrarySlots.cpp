/*
 * Converts between the comma-separated list and a vector of slots, with ParseRuleProfile checking
 * each word and the first bad or repeated one ending the parse.
 */
#include "LibrarySlots.h"

#include <algorithm>

#include "FollowRules.h"
#include "IniLines.h"

namespace orvane {

std::vector<int> DefaultLibrarySlots(int profileCount) {
    if (profileCount < 1) return {};
    return {profileCount};
}

std::optional<std::vector<int>> ParseLibrarySlots(std::string_view text, int profileCount, std::string& why) {
    std::vector<int> slots;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // With no comma left, npos as the length takes the rest of the text.
        const std::string_view word =
            ini::trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        const auto slot = ParseRuleProfile(word, profileCount, why);
        if (!slot) {
            // Replaces any reason ParseRuleProfile gave, so the message shows the whole list.
            why = "the library slots are profiles from 1 to " + std::to_string(profileCount) +
                  " separated by commas, not " + std::string(text);
            return std::nullopt;
        }
        if (std::find(slots.begin(), slots.end(), *slot) != slots.end()) {
            why = "the library slots name profile " + std::to_string(*slot) + " twice";
            return std::nullopt;
        }
        slots.push_back(*slot);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // LibrarySlotChoice::Choose settles ties by order: "5,4" becomes 4,5, so slot 4 is filled
    // first.
    std::sort(slots.begin(), slots.end());
    why.clear();
    return slots;
}

std::string LibrarySlotsText(const std::vector<int>& slots) {
    std::string text;
    for (int slot : slots) text += (text.empty() ? "" : ",") + std::to_string(slot);
    return text;
}

}  // namespace orvane

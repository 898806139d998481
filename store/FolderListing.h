// Listing the files of a device folder into 32-character name slots.
#pragma once

#include <string>
#include <string_view>

namespace caspel {

// Writes the names in `folder` that end in `extension` (exactly, letter case
// counting), files and sub-folders alike, in the order the file system returns
// them, one per slot, then an empty slot. `slots` counts the caller's slots
// including the ending one; nothing is written past them. A name that does not
// fit a slot, or is not valid UTF-8, is left out rather than cut into the name of
// a different file. A missing folder lists nothing.
void ListFolder(const std::string& folder, std::string_view extension, char16_t* names, int slots);

}  // namespace caspel

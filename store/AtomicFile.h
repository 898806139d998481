// Replacing a file so that readers see either the old or the new content, never
// a half-written one: the content goes to a temporary file in the same folder,
// reaches the disk, and is then renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace caspel {

// False when any step fails; the target is then as it was and no temporary file
// remains.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace caspel

// Replacing a file so that readers see either the old or the new content, never
// a half-written one: the content goes to a temporary file in the same folder,
// reaches the disk, and is then renamed over the target.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace caspel {

// `writeContents` writes the new content to the open temporary file and tells
// whether it all went. False when any step fails; the target is then as it was
// and no temporary file remains.
bool ReplaceFileAtomically(const std::string& path, const std::function<bool(int fd)>& writeContents);

// Writes all of `contents` to `fd`; false on an error.
bool WriteAll(int fd, std::string_view contents);

}  // namespace caspel

// A name typed into the file chooser, turned into the file name it stands for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// `typed` with `extension` appended, when `typed` is a bare name of the device
// folder (not empty, no "/", "\" or "..") and the file name fits `capacity`
// characters with its terminator; nothing otherwise, so the name never leads out
// of the folder and is never cut into the name of another file.
std::optional<std::u16string> TypedFileName(std::u16string_view typed, std::u16string_view extension,
                                            size_t capacity);

}  // namespace orvane

// Where the data folder remembers the last recording made with --record, so
// that a report for a bug carries it.
#pragma once

#include <filesystem>
#include <optional>

namespace orvane {

// Notes `recording` (made absolute) as the last one; a failure only loses the note.
void RememberLastRecording(const std::filesystem::path& dataFolder, const std::filesystem::path& recording);
// The last recording noted, when there is a note.
std::optional<std::filesystem::path> LastRecording(const std::filesystem::path& dataFolder);

}  // namespace orvane

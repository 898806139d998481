/*
 * Keeps one path in a one-line note file under the data folder, where a later note replaces the
 * earlier one.
 */
#include "LastRecording.h"

#include <fstream>
#include <string>

namespace orvane {

namespace {

constexpr const char* kNoteName = "last-recording";

}  // namespace

void RememberLastRecording(const std::filesystem::path& dataFolder, const std::filesystem::path& recording) {
    std::error_code failed;
    // A relative path would point elsewhere once a program started in another folder reads the
    // note.
    const std::filesystem::path absolute = std::filesystem::absolute(recording, failed);
    if (failed) return;
    std::ofstream(dataFolder / kNoteName, std::ios::trunc) << absolute.string() << "\n";
}

std::optional<std::filesystem::path> LastRecording(const std::filesystem::path& dataFolder) {
    std::ifstream note(dataFolder / kNoteName);
    std::string line;
    if (!std::getline(note, line) || line.empty()) return std::nullopt;
    return std::filesystem::path(line);
}

}  // namespace orvane

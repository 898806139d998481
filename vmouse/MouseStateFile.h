#pragma once

#include <filesystem>
#include <string>

namespace orvane {

class VirtualMouse;

// The virtual mouse's lasting state (identifiers, versions, active profile and
// every page written) as a small text file; see PROTOCOL.md.
class MouseStateFile {
public:
    explicit MouseStateFile(std::filesystem::path path) : m_path(std::move(path)) {}

    // Loads the file into the mouse; false with `error` set when it is unreadable.
    // A file that does not exist is not an error: the mouse keeps its state.
    bool Load(VirtualMouse& mouse, std::string& error) const;
    // Writes through a temporary file and a rename, so a crash never leaves half a file.
    bool Save(const VirtualMouse& mouse) const;

private:
    std::filesystem::path m_path;
};

}  // namespace orvane

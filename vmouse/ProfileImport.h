#pragma once

#include <filesystem>
#include <string>

namespace orvane {

class VirtualMouse;

// Fills the mouse's configuration pages from a profile file of a model folder
// (.../Database/VIDvvvv_PIDpppp/NAME.xml) through the store library beside the
// program, as the manager would write them. The mouse takes the file's versions,
// and the folder's identifiers and loader identifiers unless `keepIds`.
bool ImportProfile(const std::filesystem::path& profileFile, VirtualMouse& mouse, bool keepIds,
                   std::string& error);

}  // namespace orvane

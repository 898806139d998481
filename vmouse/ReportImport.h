#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "VirtualMouse.h"

namespace orvane {

// Makes `mouse` the mouse a report of orvanectl describes: its identity (else
// the model's identifiers), its loader's identifiers, versions, active profile
// and every page as read. False with `error` when the file is not such a
// report or holds no pages.
bool ImportReport(const std::filesystem::path& report, VirtualMouse& mouse, std::string& error);
// The same for the report's text.
bool ImportReportText(std::istream& report, VirtualMouse& mouse, std::string& error);

}  // namespace orvane

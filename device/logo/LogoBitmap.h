// Reading a logo picture from its bitmap file.
#pragma once

#include <filesystem>

#include "LogoPage.h"

namespace orvane {

// Reads a Windows bitmap file of 128 x 32 pixels stored with 1 bit per pixel and
// lays it out as a logo page in `page`. Returns false, leaving `page` alone, when
// the file cannot be read as such a bitmap.
bool ConvertLogoBitmap(const std::filesystem::path& path, uint8_t* page);

}  // namespace orvane

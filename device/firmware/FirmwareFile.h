// Reading a firmware file (S-records with 16-bit addresses) into a firmware image.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "FirmwareImage.h"

namespace orvane {

// Outcomes of reading a firmware file; the progress dialog keeps them as its error code.
inline constexpr int kFirmwareRead = 0;
inline constexpr int kFirmwareOpenError = 1;
inline constexpr int kFirmwareFormatError = 2;

// The model name as the header record carries it: every character's 16-bit value
// as at least two upper-case hexadecimal digits.
std::string FirmwareModelText(std::u16string_view modelName);

// Reads the firmware lines of `file` into `image`, which must be fresh (all 0xFF,
// no block used), then sets the firmware checksum byte. Always closes `file`.
// Returns kFirmwareRead, or kFirmwareFormatError when the header record does not
// begin with the model's name, a data record is cut short or holds a character
// that is not a hexadecimal digit, a data record reaches beyond address 0xFFFF
// (a refused record stores nothing), or no data byte was stored at all.
int ParseFirmwareFile(FirmwareImage& image, std::FILE* file, std::u16string_view modelName);

// Opens `path` as text and parses it; kFirmwareOpenError when it is not a file
// that can be opened.
int LoadFirmwareFile(const std::filesystem::path& path, std::u16string_view modelName, FirmwareImage& image);

}  // namespace orvane

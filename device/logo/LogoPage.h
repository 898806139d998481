// The layout of a logo in one 512-byte device page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane {

inline constexpr int kLogoWidth = 128;
inline constexpr int kLogoHeight = 32;
inline constexpr size_t kLogoPageBytes = 512;
inline constexpr int kFirstLogoPage = 32;  // the logo of profile i is page 32 + i

// Black pixels of a logo, row by row from the top, columns from the left.
using LogoPixels = std::array<bool, kLogoWidth * kLogoHeight>;
using LogoPage = std::array<uint8_t, kLogoPageBytes>;

// The display takes the picture in four bands of eight rows: byte band * 128 + x
// holds column x of the band, bit k for row band * 8 + k, set where it is black.
LogoPage LayOutLogoPage(const LogoPixels& black);

}  // namespace orvane

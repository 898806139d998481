// Writes small Windows bitmap files for the logo tests: 1, 4 or 24 bits per pixel,
// with a grey-scale palette, bottom-up rows as most bitmap files hold them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace orvane::test {

// Set the fields, then call Write, which builds the whole file in memory and writes it in one go.
// The callback decides which pixels are black; x counts from the left and y from the top.
struct BmpFixture {
    int width = 128;
    int height = 32;
    int bitsPerPixel = 1;
    bool paletteBlackFirst = true;  // 1-bit only: palette index 0 black, 1 white
    std::function<bool(int x, int y)> black = [](int, int) { return false; };

    void Write(const std::filesystem::path& path) const {
        const int paletteEntries = bitsPerPixel == 24 ? 0 : 1 << bitsPerPixel;
        // Bitmap rows are padded to a multiple of 4 bytes: 128 pixels take 16 bytes at 1 bit and
        // 384 at 24 bits.
        const int rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
        // File header, info header and palette come before the pixels, so they start at 62 for 1
        // bit and at 54 for 24 bits.
        const uint32_t pixelsAt = 14 + 40 + 4 * uint32_t(paletteEntries);
        std::vector<uint8_t> file;
        auto u16 = [&](uint32_t v) {
            file.push_back(uint8_t(v));
            file.push_back(uint8_t(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        file.push_back('B');
        file.push_back('M');
        u32(pixelsAt + uint32_t(rowBytes * height));
        u32(0);
        u32(pixelsAt);
        u32(40);
        u32(uint32_t(width));
        u32(uint32_t(height));
        u16(1);
        u16(uint16_t(bitsPerPixel));
        u32(0);
        u32(uint32_t(rowBytes * height));
        u32(2835);
        u32(2835);
        u32(uint32_t(paletteEntries));
        u32(0);
        for (int i = 0; i < paletteEntries; ++i) {
            // Spreads the greys evenly, in steps of 17 for 16 entries. With 24 bits there are no
            // entries, so the loop body and its division do not run.
            uint8_t grey = uint8_t(i * 255 / (paletteEntries - 1));
            if (bitsPerPixel == 1 && !paletteBlackFirst) grey = uint8_t(255 - grey);
            file.insert(file.end(), {grey, grey, grey, 0});
        }
        // A positive height in the header means bottom-up rows, so the last picture row is written
        // first.
        for (int y = height - 1; y >= 0; --y) {
            std::vector<uint8_t> row(size_t(rowBytes), 0);
            for (int x = 0; x < width; ++x) {
                const bool isBlack = black(x, y);
                if (bitsPerPixel == 1) {
                    // Black gets index 0 when the palette starts with black, and index 1 when it
                    // starts with white, so the picture looks the same either way.
                    const bool indexOne = isBlack != paletteBlackFirst;
                    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                    if (indexOne) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
                } else if (bitsPerPixel == 4) {
                    const uint8_t index = isBlack ? 0 : 15;
                    row[size_t(x / 2)] |= uint8_t(x % 2 == 0 ? index << 4 : index);
                } else {
                    const uint8_t v = isBlack ? 0 : 255;
                    for (int c = 0; c < 3; ++c) row[size_t(x * 3 + c)] = v;
                }
            }
            file.insert(file.end(), row.begin(), row.end());
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
};

}  // namespace orvane::test

// The memory image that a firmware download writes into the mouse.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "FirmwareProtocol.h"

namespace orvane {

inline constexpr uint8_t kBlockUsed = 0xFF;

// 64 KiB of firmware memory, erased (0xFF) where the file stores nothing, and one
// map entry per 64-byte block telling whether the download writes that block.
struct FirmwareImage {
    std::array<uint8_t, kFirmwareBytes> bytes;
    std::array<uint8_t, kFirmwareBlocks> blockMap{};
    int checksumStart = 0;     // first byte the firmware checksum covers
    int checksumPosition = 0;  // where the checksum byte goes

    FirmwareImage() { bytes.fill(0xFF); }

    int UsedBlockCount() const {
        int used = 0;
        for (uint8_t entry : blockMap) used += entry != 0 ? 1 : 0;
        return used;
    }
};

}  // namespace orvane

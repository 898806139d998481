// Any text as a firmware file: the parser stays inside its image and, when it
// takes the file, the checksum byte makes its range sum to 0xAA.
#include <cstdio>
#include <cstdlib>

#include "FirmwareFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!file) return 0;
    orvane::FirmwareImage image;
    if (orvane::ParseFirmwareFile(image, file, u"Orvane Talon") != orvane::kFirmwareRead) return 0;
    if (image.UsedBlockCount() == 0) std::abort();
    if (image.checksumStart <= image.checksumPosition) {
        unsigned sum = 0;
        for (int a = image.checksumStart; a <= image.checksumPosition; ++a) sum += image.bytes[size_t(a)];
        if ((sum & 0xFF) != 0xAA) std::abort();
    }
    return 0;
}

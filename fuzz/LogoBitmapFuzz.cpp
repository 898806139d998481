// Any file as a logo picture: refused pictures leave the page alone.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "LogoBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/orvane-logo-fuzz-" + std::to_string(::getpid()) + ".bmp";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the converter reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), long(size));
    orvane::LogoPage page;
    // A non-zero fill, so that a refused picture which cleared the page would show.
    page.fill(0x5A);
    if (!orvane::ConvertLogoBitmap(path, page.data()) &&
        !std::all_of(page.begin(), page.end(), [](uint8_t b) { return b == 0x5A; }))
        std::abort();
    return 0;
}

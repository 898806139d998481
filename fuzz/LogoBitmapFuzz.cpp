// Any file as a logo picture: refused pictures leave the page alone.
#include <algorithm>
#include <cstdlib>

#include "FuzzWorkspace.h"
#include "LogoBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const orvane::fuzz::FuzzWorkspace& workspace = orvane::fuzz::FuzzWorkspace::Get();
    workspace.Write("logo.bmp", data, size);
    const auto path = workspace.Path() / "logo.bmp";
    orvane::LogoPage page;
    page.fill(0x5A);
    if (!orvane::ConvertLogoBitmap(path, page.data()) &&
        !std::all_of(page.begin(), page.end(), [](uint8_t b) { return b == 0x5A; }))
        std::abort();
    return 0;
}

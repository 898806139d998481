// Feeds arbitrary bytes to the skin picture decoder as a file, alone and composed
// over a small background at an offset taken from the input, in both layouts.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "PngImage.h"
#include "SkinContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const bool ready = QDir(folder.path()).mkpath(QStringLiteral("Resource"));
    if (!ready) return 0;
    SkinContext::Current().programFolder = SkinContext::Current().dataFolder = folder.path();
    FILE* file = std::fopen(qPrintable(folder.path() + "/Resource/input.png"), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const int x = size > 20 ? data[size - 1] % 40 : 0;
    const int y = size > 20 ? data[size - 2] % 40 : 0;
    for (bool b16Bit : {false, true}) {
        PngImage png(b16Bit);
        png.LoadSkin(nullptr, 0, 0, QStringLiteral("/input.png"));
        QImage background(48, 48, png.ImageFormat());
        background.fill(0x123456);
        png.LoadSkin(&background, x, y, QStringLiteral("/input.png"));
    }
    return 0;
}

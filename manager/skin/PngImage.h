// Decodes one PNG skin picture into an image in the screen's pixel layout,
// optionally composed over a region of a parent's background.
//
// A dialog keeps one PngImage on its stack while it builds, loads as many pictures
// through it as it needs and lets it go; the images it returns are independent
// values that outlive it. Every failure (missing file, short file, not a PNG,
// decoder error, unsupported colour type, path too long, picture not inside its
// background) returns a null QImage and reports nothing.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

#include "PackedPicture.h"

class PngImage {
public:
    // The layout follows the primary screen: 2-byte words below 24 bits per pixel.
    PngImage();
    // The layout given: true for 2-byte words (red5 green6 blue5), false for 4 bytes.
    explicit PngImage(bool b16Bit);
    virtual ~PngImage();

    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    // Loads the resource folder's picture `relativeName` ("/central/List2.png").
    // With a background, the picture is composed over it at (x, y) and must lie
    // wholly inside it.
    QImage LoadSkin(const QImage* background, int x, int y, const QString& relativeName);
    QImage LoadSkin(const PackedPicture& background, int x, int y, const QString& relativeName);
    // Loads folder + name with no background ("/BMP/Main.png" in a device folder).
    QImage LoadFile(const QString& folder, const QString& name);

    // The 2-byte layout's word for 8-bit samples.
    static uint16_t Pack(int red, int green, int blue);
    // Format of the returned images: Format_RGB16 or Format_RGB32.
    QImage::Format ImageFormat() const;

    static constexpr int kPathCapacity = 256;  // characters of a joined path, terminator included

    int m_nWidth = 0;
    int m_nHeight = 0;
    // The last picture, decoded straight into it; the image returned for it
    // shares its pixels, so a picture is never held twice.
    QImage m_hBitmap;
    int m_b16Bit = 0;
    const PackedPicture* m_hBackground = nullptr;  // not owned
    int m_nBackX = 0;
    int m_nBackY = 0;

private:
    QImage LoadOver(const PackedPicture* background, int x, int y, const QString& relativeName);
    QImage Load(const QString& path);
};

/*
 * Reads a PNG with libpng's simplified interface in two steps, header first and pixels second, so
 * the size is checked before any pixel memory is allocated.
 */
#include "IconPicture.h"

#include <png.h>

#include <QFile>

namespace {

constexpr png_uint_32 kLargestSide = 1024;

}  // namespace

QImage LoadIconPicture(const QString& path) {
    png_image picture{};
    picture.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&picture, QFile::encodeName(path).constData())) return {};
    if (picture.width == 0 || picture.height == 0 || picture.width > kLargestSide ||
        picture.height > kLargestSide) {
        png_image_free(&picture);
        return {};
    }
    // BGRA bytes are Qt's ARGB32 words on a little-endian machine, ARGB bytes on a big-endian one
    picture.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(picture.width), int(picture.height), QImage::Format_ARGB32);
    // libpng writes straight into the image, using its own row stride. A failure discards the
    // partly filled image.
    if (image.isNull() ||
        !png_image_finish_read(&picture, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
        png_image_free(&picture);
        return {};
    }
    return image;
}

#include "PngImage.h"

#include <png.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SkinContext.h"

namespace {

// Skin pictures are small; this keeps a hostile header from asking for gigabytes.
constexpr png_uint_32 kLargestSide = 8192;
// Every allocation of libpng goes through here. A chunk's length comes from the
// file, and a few damaged bytes in a text chunk would otherwise make libpng ask
// for gigabytes before it finds the file short; no single allocation for a skin
// picture (a row, the row table, a chunk) comes near this bound.
constexpr png_alloc_size_t kLargestAllocation = png_alloc_size_t(16) << 20;

png_voidp BoundedAllocate(png_structp, png_alloc_size_t size) {
    return size > kLargestAllocation ? nullptr : std::malloc(size);
}

void Release(png_structp, png_voidp memory) { std::free(memory); }

bool ScreenIs16Bit() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->depth() < 24;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Whether the file starts with the PNG signature, which is then consumed.
bool ReadPngSignature(FILE* file) {
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature) return false;
    return png_sig_cmp(signature, 0, sizeof signature) == 0;
}

// libpng reports errors by jumping back to the functions below; nothing with a
// destructor lives in their frames, so a jump skips no clean-up.

// Reads the header and asks for rows of 8-bit samples: palettes and small greys
// expanded, 16-bit samples stripped to 8. Returns the number of passes (more
// than one for an interlaced picture), 0 on an error.
int ReadHeader(png_structp png, png_infop info, FILE* file) {
    if (setjmp(png_jmpbuf(png))) return 0;
    png_set_user_limits(png, kLargestSide, kLargestSide);
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    // Every chunk's CRC already guards the compressed bytes; the stream's own
    // checksum over the inflated bytes would cost nearly as much as inflating.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// Receives the decoded rows top-down.
class RowSink {
public:
    virtual void Take(size_t row, const uint8_t* samples) = 0;

protected:
    ~RowSink() = default;
};

// Decodes the rows and reads the file to its end. A picture drawn in one pass
// goes through a single row buffer; an interlaced one needs `rows`, one buffer
// per row, as every pass adds to every row.
bool DecodeRows(png_structp png, png_infop info, size_t height, uint8_t* rowBuffer, uint8_t** rows,
                RowSink& sink) {
    if (setjmp(png_jmpbuf(png))) return false;
    if (rows != nullptr) {
        png_read_image(png, rows);
        for (size_t r = 0; r < height; ++r) sink.Take(r, rows[r]);
    } else {
        for (size_t r = 0; r < height; ++r) {
            png_read_row(png, rowBuffer, nullptr);
            sink.Take(r, rowBuffer);
        }
    }
    png_read_end(png, info);
    return true;
}

int ChannelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 0;
    }
}

int Blend(int image, int background, int alpha) { return (image * alpha + background * (256 - alpha)) >> 8; }

// Where converted pixels go: the image's rows, its layout, and the background
// a picture is composed over at (backX, backY) (null when it is not composed),
// whose row under the picture's is read into `under`.
struct PixelTarget {
    uint8_t* pixels;
    size_t bytesPerLine;
    size_t width;
    bool b16Bit;
    const PackedPicture* background;
    int backX;
    int backY;
    uint8_t* under;
};

struct Sample {
    int red, green, blue, alpha;
};

// The 8-bit samples of pixel c of a row of the given colour type.
template <int ColourType>
Sample SampleAt(const uint8_t* in, size_t c) {
    if constexpr (ColourType == PNG_COLOR_TYPE_GRAY) {
        return {in[c], in[c], in[c], 0};
    } else if constexpr (ColourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        return {in[2 * c], in[2 * c], in[2 * c], in[2 * c + 1]};
    } else if constexpr (ColourType == PNG_COLOR_TYPE_RGB) {
        return {in[3 * c], in[3 * c + 1], in[3 * c + 2], 0};
    } else {
        return {in[4 * c], in[4 * c + 1], in[4 * c + 2], in[4 * c + 3]};
    }
}

// The row functions below each run one layout with nothing decided per pixel
// but what the pixel itself decides, so the compiler can keep the loops tight.

// Qt's RGB32 pixel is the native word 0xFFRRGGBB.
uint32_t OpaqueWord(uint32_t red, uint32_t green, uint32_t blue) {
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

template <int ColourType>
void SpreadRow(const uint8_t* in, uint8_t* out, size_t width) {
    for (size_t c = 0; c < width; ++c, out += 4) {
        const Sample s = SampleAt<ColourType>(in, c);
        out[0] = uint8_t(s.blue);
        out[1] = uint8_t(s.green);
        out[2] = uint8_t(s.red);
        out[3] = 0xFF;  // Qt's RGB32 words (blue, green, red, then this byte) are opaque
    }
}

template <int ColourType>
void PackRow(const uint8_t* in, uint8_t* out, size_t width) {
    for (size_t c = 0; c < width; ++c, out += 2) {
        const Sample s = SampleAt<ColourType>(in, c);
        const uint16_t word = PngImage::Pack(s.red, s.green, s.blue);
        std::memcpy(out, &word, 2);
    }
}

// Only RGB and RGBA pictures are composed. An RGB picture over a background
// shows the background alone (ConvertRowAs copies it); in an RGBA one pure
// white is the colour key.
bool ShowsBackground(const Sample& s) { return s.red == 255 && s.green == 255 && s.blue == 255; }

// A pixel that shows the background blends with alpha 0, which gives the
// background's sample exactly, so the loop carries no branch per pixel. Red and
// blue blend side by side in one word: neither lane's sum reaches 65536.
template <int ColourType>
void ComposeRow(const uint8_t* in, const uint8_t* under, uint8_t* out, size_t width) {
    for (size_t c = 0; c < width; ++c, out += 4, under += 4) {
        const Sample s = SampleAt<ColourType>(in, c);
        const uint32_t alpha = ShowsBackground(s) ? 0 : uint32_t(s.alpha);
        uint32_t below;
        std::memcpy(&below, under, 4);
        const uint32_t picture = OpaqueWord(uint32_t(s.red), uint32_t(s.green), uint32_t(s.blue));
        const uint32_t redBlue = ((picture & 0xFF00FF) * alpha + (below & 0xFF00FF) * (256 - alpha)) >> 8;
        const uint32_t green = ((picture & 0xFF00) * alpha + (below & 0xFF00) * (256 - alpha)) >> 8;
        const uint32_t word = 0xFF000000u | (redBlue & 0xFF00FF) | (green & 0xFF00);
        std::memcpy(out, &word, 4);
    }
}

template <int ColourType>
void ComposePackedRow(const uint8_t* in, const uint8_t* under, uint8_t* out, size_t width) {
    for (size_t c = 0; c < width; ++c, out += 2, under += 2) {
        const Sample s = SampleAt<ColourType>(in, c);
        uint16_t word;
        std::memcpy(&word, under, 2);
        if (!ShowsBackground(s)) {
            const int r5 = Blend(s.red * 31 / 255, word >> 11, s.alpha);
            const int g6 = Blend(s.green * 63 / 255, (word >> 5) & 0x3F, s.alpha);
            const int b5 = Blend(s.blue * 31 / 255, word & 0x1F, s.alpha);
            word = uint16_t((r5 << 11) | (g6 << 5) | b5);
        }
        std::memcpy(out, &word, 2);
    }
}

// Converts one row of 8-bit samples of one colour type; the type is a constant so
// that the pixel loop carries no decision the picture already made.
template <int ColourType>
void ConvertRowAs(const uint8_t* in, size_t r, const PixelTarget& target) {
    uint8_t* out = target.pixels + r * target.bytesPerLine;
    if (target.background != nullptr) {
        const int row = int(r) + target.backY;
        if constexpr (ColourType == PNG_COLOR_TYPE_RGB) {
            target.background->ReadRow(row, target.backX, int(target.width), out);
        } else {
            target.background->ReadRow(row, target.backX, int(target.width), target.under);
            if (target.b16Bit)
                ComposePackedRow<ColourType>(in, target.under, out, target.width);
            else
                ComposeRow<ColourType>(in, target.under, out, target.width);
        }
    } else if (target.b16Bit) {
        PackRow<ColourType>(in, out, target.width);
    } else {
        SpreadRow<ColourType>(in, out, target.width);
    }
}

// Converts each decoded row into the pixel buffer as it arrives.
class Converter final : public RowSink {
public:
    Converter(int colourType, const PixelTarget& target) : m_colourType(colourType), m_target(target) {}
    void Take(size_t r, const uint8_t* samples) override {
        switch (m_colourType) {
            case PNG_COLOR_TYPE_GRAY:
                return ConvertRowAs<PNG_COLOR_TYPE_GRAY>(samples, r, m_target);
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                return ConvertRowAs<PNG_COLOR_TYPE_GRAY_ALPHA>(samples, r, m_target);
            case PNG_COLOR_TYPE_RGB:
                return ConvertRowAs<PNG_COLOR_TYPE_RGB>(samples, r, m_target);
            default:
                return ConvertRowAs<PNG_COLOR_TYPE_RGB_ALPHA>(samples, r, m_target);
        }
    }

private:
    int m_colourType;
    PixelTarget m_target;
};

}  // namespace

PngImage::PngImage() : m_b16Bit(ScreenIs16Bit() ? 1 : 0) {}

PngImage::PngImage(bool b16Bit) : m_b16Bit(b16Bit ? 1 : 0) {}

PngImage::~PngImage() = default;

uint16_t PngImage::Pack(int red, int green, int blue) {
    return uint16_t(((red * 31 / 255) << 11) | ((green * 63 / 255) << 5) | (blue * 31 / 255));
}

QImage::Format PngImage::ImageFormat() const {
    return m_b16Bit ? QImage::Format_RGB16 : QImage::Format_RGB32;
}

QImage PngImage::LoadSkin(const QImage* background, int x, int y, const QString& relativeName) {
    if (background == nullptr) return LoadOver(nullptr, x, y, relativeName);
    const PackedPicture packed(*background);
    return LoadOver(&packed, x, y, relativeName);
}

QImage PngImage::LoadSkin(const PackedPicture& background, int x, int y, const QString& relativeName) {
    return LoadOver(&background, x, y, relativeName);
}

QImage PngImage::LoadOver(const PackedPicture* background, int x, int y, const QString& relativeName) {
    m_hBackground = background;
    m_nBackX = x;
    m_nBackY = y;
    QImage picture = Load(SkinContext::Current().ResourceFolder() + relativeName);
    m_hBackground = nullptr;  // the caller's, and only for this load
    return picture;
}

QImage PngImage::LoadFile(const QString& folder, const QString& name) {
    m_hBackground = nullptr;
    m_nBackX = 0;
    m_nBackY = 0;
    return Load(folder + name);
}

QImage PngImage::Load(const QString& joined) {
    QString path = joined;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.size() + 1 > kPathCapacity) return {};
    const QByteArray native = QFile::encodeName(path);
    File file(std::fopen(native.constData(), "rb"));
    if (!file || !ReadPngSignature(file.get())) return {};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, nullptr,
                                               BoundedAllocate, Release);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {};
    }

    const int passes = ReadHeader(png, info, file.get());
    bool ok = passes > 0;
    if (ok) {
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const int colourType = png_get_color_type(png, info);
        const int channels = ChannelsOf(colourType);
        const size_t rowBytes = png_get_rowbytes(png, info);
        ok = channels > 0 && png_get_bit_depth(png, info) == 8 && width > 0 && height > 0 &&
             rowBytes >= size_t(width) * size_t(channels);
        PackedPicture background;
        if (ok && m_hBackground != nullptr && !m_hBackground->isNull()) {
            background = m_hBackground->format() == ImageFormat()
                             ? *m_hBackground
                             : PackedPicture(m_hBackground->ToImage().convertToFormat(ImageFormat()));
            // the picture must lie wholly inside its background at its offset
            ok = m_nBackX >= 0 && m_nBackY >= 0 && qint64(m_nBackX) + width <= qint64(background.size().width()) &&
                 qint64(m_nBackY) + height <= qint64(background.size().height());
        }
        if (ok) {
            // The previous picture stays until this one has decoded whole.
            QImage image(int(width), int(height), ImageFormat());
            ok = !image.isNull();
            if (ok) {
                const bool composed = !background.isNull() && (colourType == PNG_COLOR_TYPE_RGB ||
                                                               colourType == PNG_COLOR_TYPE_RGB_ALPHA);
                const auto under = std::make_unique_for_overwrite<uint8_t[]>(size_t(image.bytesPerLine()));
                Converter converter(colourType,
                                    PixelTarget{image.bits(), size_t(image.bytesPerLine()), width, m_b16Bit != 0,
                                                composed ? &background : nullptr, m_nBackX, m_nBackY, under.get()});
                const auto samples =
                    std::make_unique_for_overwrite<uint8_t[]>(passes > 1 ? rowBytes * height : rowBytes);
                std::vector<uint8_t*> rows;
                if (passes > 1)
                    for (size_t r = 0; r < height; ++r) rows.push_back(samples.get() + r * rowBytes);
                ok = DecodeRows(png, info, height, samples.get(), rows.empty() ? nullptr : rows.data(),
                                converter);
            }
            if (ok) {
                m_hBitmap = image;
                m_nWidth = int(width);
                m_nHeight = int(height);
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok ? m_hBitmap : QImage();
}

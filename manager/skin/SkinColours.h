// Colours of the skin, written 0xBBGGRR as everywhere in the program, and the
// colour key that makes parts of pictures see-through.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <cstdint>

#include "PackedPicture.h"

inline constexpr uint32_t kColourKey = 0x808080;
inline constexpr uint32_t kHoverText = 0xFFFFFF;
inline constexpr uint32_t kRestingText = 0xC0C0C0;
inline constexpr uint32_t kDisabledText = 0x8C8C8C;
// The skin's accent: the model name, a chosen tab's and file's text, the focus mark.
inline constexpr uint32_t kAccent = 0xFFFF00;
inline constexpr int kSkinFontHeight = 15;

// 0xBBGGRR to a colour.
QColor ColourFromRef(uint32_t bbggrr);

// Whether the pixel at (x, y) is the colour key. RGB16 pictures hold the key as
// the 2-byte layout packs it.
bool IsColourKey(const QImage& image, int x, int y, uint32_t key = kColourKey);

// The part of the image that is not the colour key, as a window shape.
QRegion OpaqueRegion(const QImage& image, uint32_t key = kColourKey);
QRegion OpaqueRegion(const PackedPicture& picture, uint32_t key = kColourKey);

// A copy with alpha in which the colour key's pixels are fully transparent.
QImage KeyedToAlpha(const QImage& image, uint32_t key);

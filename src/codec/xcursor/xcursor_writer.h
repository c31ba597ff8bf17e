// The X cursor file that cursor themes hold: one 32 x 32 ARGB image of
// nominal size 32 with its hot spot. Little-endian throughout:
//
//   file header  "Xcur", header size 16, version 1.0, 1 table entry
//   table entry  type 0xFFFD0002 (image), subtype 32 (nominal size), offset 28
//   image chunk  header size 36, type, subtype, version 1, width 32,
//                height 32, hot spot x, hot spot y, delay 0, then 32 x 32
//                pixels top-down, each 0xAARRGGBB with premultiplied alpha
//
// 4160 bytes in all. Pixels of exactly TransparentColor are 0 (transparent),
// every other pixel opaque with its own colour.
//
// A multi-size file (xcursorSetBytes) has one table entry and one image chunk
// for each nominal size, in the order given, each image that size square: the
// design scaled as set_scaling.h scales it, its hot spot with it. For the
// single size 32 it is the file above, byte for byte.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_format.h"
#include "codec/picture/masked_picture.h"
#include "platform/error.h"
#include "surface/bitmap.h"

#include <optional>
#include <span>
#include <string>

namespace xcursor_layout {
constexpr std::uint32_t ImageType = 0xFFFD0002;
constexpr std::uint32_t NominalSize = 32;
constexpr std::size_t FileHeaderSize = 16;
constexpr std::size_t TocEntrySize = 12;
constexpr std::size_t ImageHeaderSize = 36;
constexpr std::size_t ImageAt = FileHeaderSize + TocEntrySize; // 28
constexpr std::size_t PixelsAt = ImageAt + ImageHeaderSize;    // 64
constexpr std::size_t FileLength = PixelsAt + 32 * 32 * 4;     // 4160
} // namespace xcursor_layout

// The file for a 32 x 32 picture (pixels it lacks are transparent). The hot
// spot must lie inside 32 x 32.
Bytes xcursorBytes(const Bitmap& image, HotSpot hotSpot);

// Writes xcursorBytes to `path` through fileio::replaceFile: an existing file
// is replaced only once the new one is whole.
std::optional<KilnError> WriteXCursorFile(const std::string& path, const Bitmap& image,
                                          HotSpot hotSpot);

// The file with one image for each size (1 to 256, none twice) of the 32 x 32
// design, whose hot spot lies inside 32 x 32.
Bytes xcursorSetBytes(const Bitmap& design, std::span<const int> sizes, HotSpot hotSpot);

// The same for images already at their sizes (square, 1 to 256 a side, none
// twice), each image's nominal size its side.
Bytes xcursorSetBytes(std::span<const MaskedPicture> images, HotSpot hotSpot);

// One image of an X cursor file. Several images of the same nominal size
// are the frames of an animation, played in file order, each shown for its
// delay. A picture with an alpha of its own (masked_picture.h) keeps it,
// every colour premultiplied by it as the format wants; without one, its
// transparent pixels are 0 and the others opaque.
struct XCursorImage {
    int nominalSize = 32;
    MaskedPicture picture; // square, 1 to 256 pixels a side
    HotSpot hotSpot;       // inside the picture
    std::uint32_t delayMs = 0;
};

// The file holding `images` in their order (at least one): one table entry
// and one image chunk each.
Bytes xcursorImagesBytes(std::span<const XCursorImage> images);

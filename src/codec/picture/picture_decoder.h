// Picture decoding by content: icons and cursors, animated cursors (the
// first step's frame), BMP, PNG, JPEG, GIF and metafiles.
//
// Only the top-left corner of a picture is ever used (the editor places a
// picture at the top-left of its 32 x 32 image and clips it), so a decoder
// keeps just the rows and columns that land there and stops reading once they
// are done where the format allows. Memory therefore stays small whatever the
// picture's size; the natural size is still reported.
//
// Transparent pixels (an icon's mask, alpha below 128, a GIF's transparent
// index) come back as TransparentColor.
//
// Bounds: a picture wider or taller than MaxPictureSide, or with more than
// MaxPicturePixels in all, is refused from its header, before anything of its
// size is allocated, always with the same text: "the picture is too large (more
// than 16384 pixels a side or 134217728 pixels in all)". Icon and cursor files
// keep the icon reader's own bound (MaxIconDimension). Files are read through
// the decoder's own reads, never whole, except icons and animated cursors
// (animated_cursor.h, whose every frame must read), which are read whole up
// to MaxIconFileBytes, and metafiles, read whole up to MaxMetafileFileBytes and
// drawn by a helper process (metafile_renderer.h).
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_type.h"
#include "codec/picture/picture_limits.h"
#include "platform/error.h"
#include "surface/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

enum class PictureFormat { Unknown, Icon, AnimatedCursor, Bmp, Png, Jpeg, Gif, Wmf };

// The format the bytes start like; Unknown when none. The first 12 bytes
// decide (an animated cursor's "RIFF" size "ACON"); 8 do for the others, and
// fewer may.
inline constexpr std::size_t FormatHeadSize = 12;
PictureFormat detectPictureFormat(std::span<const std::uint8_t> head);

struct DecodedPicture {
    int width = 0; // the picture's natural size
    int height = 0;
    Bitmap topLeft;                 // its top-left min(width, keep) x min(height, keep) pixels
    std::optional<HotSpot> hotSpot; // a cursor's, as the file gives it
    // An icon or cursor file's kind as a save type (iconTypeOf); nothing for
    // the other formats, which no save type writes. An animated cursor has
    // none either: Save must not put one frame in the place of the animation.
    std::optional<IconType> iconType;
    // A metafile's: the helper's lines for the layers of its sandbox it drew
    // without (MetafilePicture::sandboxWarning); empty for the other formats.
    std::string sandboxWarning;
};

inline constexpr int KeptSide = 32;

// Decodes a picture held in memory. `name` names it in error texts
// ("Error # 481 - Invalid picture: <name>: <fault>"). `keep` is at most
// MaxPictureSide.
std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes,
                                            const std::string& name, KilnError& error,
                                            int keep = KeptSide);

// Reads and decodes a file (53 when it does not exist, 70/75/76 when it cannot
// be read, 57 when reading fails part-way, 481 when it is no picture the
// editor reads).
std::optional<DecodedPicture> decodePictureFile(const std::string& path, KilnError& error,
                                                int keep = KeptSide);
// The same for a file already open as `source`, named `name`.
std::optional<DecodedPicture> decodePictureSource(const ByteSource& source, const std::string& name,
                                                  KilnError& error, int keep = KeptSide);

// The icon and cursor writer: the only code that makes icon files.
//
// First pass (WriteIconFile): one of four layouts, 1, 4, 8 or 24 bits, from a
// 32 x 32 copy of the edit image. A pixel of exactly TransparentColor is
// written with mask bit 1 and the colour black; no other colour is ever
// transparent. Cursors are the 24-bit first-pass layout under another name.
//
// Second pass (putSecondPass): a 24-bit icon and the preview file are read
// back and rewritten in the plain 24-bit layout of FixedIconHeader, over the
// start of the first pass.
//
// Both layouts depart on purpose from the published ones, and files already
// written rely on the departures, so they are kept to the byte:
//  1. cursors carry resource type 1 and a hot spot of (0, 0);
//  2. the colour-count byte is 0 for two colours;
//  3. the first pass writes planes 0 and bit count 0 in the directory entry,
//     the second pass 1 and 1;
//  4. the image-size field holds 128, 2, 1152, 1153 or 3200, not the rows' size;
//  5. the 24-bit first pass carries a one-entry colour table of four spaces,
//     declared by colours used = 1 (readers that ignore colours used at 24 bits
//     misread it by four bytes);
//  6. a second-pass file keeps the first pass's length: four bytes beyond its
//     resource.
#pragma once

#include "codec/icon/icon_format.h"
#include "platform/error.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>
#include <string_view>

// Lengths of the first-pass files by depth, and of the second-pass resource.
namespace icon_layout {
constexpr std::size_t HeaderEnd = IconDirectory::Size + IconDirEntry::Size; // 22
constexpr std::size_t ColourTableAt = HeaderEnd + BitmapInfoHeader::Size;   // 62
constexpr std::size_t MaskBytes = 128;
constexpr std::size_t SecondPassLength = 3262; // bytes the second pass writes
constexpr std::size_t SecondPassMaskAt = 3134;
// File length of the first pass at a depth (0 for a depth without a layout).
std::size_t firstPassLength(int depth);
// Offset of the mask rows in the first pass at a depth.
std::size_t firstPassMaskAt(int depth);
} // namespace icon_layout

// The second-pass directory, directory entry and bitmap header as one record.
struct FixedIconHeaderRecord {
    IconDirectory directory;
    IconDirEntry entry;
    BitmapInfoHeader info;
};
extern const FixedIconHeaderRecord FixedIconHeader;

// The first-pass file for a source image at depth 1, 4, 8 or 24; empty for any
// other depth. The source is read as 32 x 32 (pixels it lacks are black).
Bytes firstPassBytes(const Bitmap& source, int depth);

// The first pass: writes firstPassBytes to `path` through replaceFile (files/write.h).
// Any other depth writes nothing and leaves an existing file as it was.
std::optional<KilnError> WriteIconFile(const std::string& path, const Bitmap& source, int depth);

// The 3262 bytes that the second pass writes at the start of the file, from
// the read-back colour image and mask (a white mask pixel is transparent).
Bytes secondPassBytes(const Bitmap& image, const Bitmap& mask);

// The second pass over a file's bytes: secondPassBytes written over its start,
// its length kept (a file shorter than 3262 bytes is lengthened to that), the
// bytes after them as they were. Every caller of the second pass comes here.
void putSecondPass(Bytes& file, const Bitmap& image, const Bitmap& mask);

// The finished 24-bit icon in one pass over the source: the bytes that
// putSecondPass leaves over firstPassBytes(source, 24) once that first pass is
// read back, the first pass's length kept (its last four bytes, the top row's
// mask, after the second pass's 3262).
Bytes finishedIcon24Bytes(const Bitmap& source);

// Copies the w x h area at (x, y) of the source to the same place in the
// destination, each pixel equal to `transparent` replaced by `fill`. False,
// with nothing copied, when the area is empty or lies outside either bitmap.
bool ChangePixels(const Bitmap& source, int x, int y, int width, int height, Colour transparent,
                  Colour fill, Bitmap& destination);

// Eight characters "1" and "0" to a byte, the first the most significant bit.
std::uint8_t BitsToByte(std::string_view bits);

// The per-depth writers: the first-pass layout from a work image (black where
// transparent) and the source's mask.
Bytes WriteIcon1Bit(const Bitmap& work, const Bitmap& source);
Bytes WriteIcon4Bit(const Bitmap& work, const Bitmap& source);
Bytes WriteIcon8Bit(const Bitmap& work, const Bitmap& source);
Bytes WriteIcon24Bit(const Bitmap& work, const Bitmap& source);

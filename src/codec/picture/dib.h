// Device-independent bitmaps: the header, the colour table and the pixel rows
// that .bmp files and the bitmap entries of icons share.
//
// Headers: the OS/2 core header (12 bytes; 16-bit sizes, 3-byte table
// entries), the OS/2 2.x header (16 to 64 bytes), the information header (40)
// and its later versions (52, 56, 108, 124) with their bit-field masks. Rows:
// 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down (negative
// height), uncompressed, run-length coded (RLE8, RLE4) or with bit-field
// masks, an alpha mask included.
//
// Transparency: a 32-bit image, or one with an alpha mask, uses its alpha
// when some kept pixel has alpha above 0 (alpha below 128 is transparent);
// when all are 0 the alpha byte is taken for unused and the image is opaque.
// The alpha used is kept beside the pixels (KeptPicture::alpha); run-length
// data gives 0 and 255 by what it leaves out.
// Pixels that run-length data leaves out (deltas, early ends) are transparent.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/picture/kept_picture.h"
#include "surface/colour.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dib {

enum Compression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    Bitfields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitfields = 6,
};

constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;

struct Header {
    std::uint32_t size = 0; // bytes of the header, which decides its layout
    std::int64_t width = 0;
    std::int64_t height = 0; // as stored: negative for top-down rows
    int planes = 1;
    int bitCount = 0;
    std::uint32_t compression = Rgb;
    std::uint32_t clrUsed = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha, as the file gives them
    bool os2 = false;                     // an OS/2 header (core or 2.x)
    // Bytes after the header that hold masks (40-byte header with bit fields).
    std::uint32_t masksAfter = 0;

    bool core() const { return size == CoreHeaderSize; } // 3-byte table entries
    bool topDown() const { return height < 0; }
    std::int64_t rows() const { return height < 0 ? -height : height; }
    int entryBytes() const { return core() ? 3 : 4; }
    // Where the colour table starts, from the header's start.
    std::uint64_t tableOffset() const { return std::uint64_t{size} + masksAfter; }
};

// Reads the header that starts at `at`. Faults when it is cut short or its
// size is none of the known layouts.
Header readHeader(const ByteSource& source, std::uint64_t at);

// The colour-table entries the header calls for: up to 8 bits 2^bitCount, or
// fewer when colours used says so (0 means all); above 8 bits as many as
// colours used says (an optional table that no pixel refers to).
std::uint64_t tableEntries(const Header& h);

// Reads `entries` table entries at `at` (3 or 4 bytes each by the header).
// The caller has checked that they are there.
std::vector<Colour> readTable(const ByteSource& source, std::uint64_t at, std::uint64_t entries,
                              const Header& h);

// The bytes the rows take when they are not run-length coded.
std::uint64_t pixelBytes(const Header& h);

struct RowOptions {
    // A pixel index beyond the table is a fault; otherwise the pixel is black.
    bool strictIndices = false;
    std::string name; // "image 2": who the fault texts speak of; empty for the picture
};

// Decodes the top-left `keep` x `keep` pixels of the rows that start at `at`.
// Checks the bit depth against the compression, the masks, and that the rows
// are all there (run-length data is read until its end of bitmap).
KeptPicture decodeRows(const ByteSource& source, std::uint64_t at, const Header& h,
                       std::span<const Colour> table, int keep, const RowOptions& options);

// Every row, with the same checks, handed to `rows` in the order the file
// stores them (bottom-up ones from the bottom), read from `source` one row at
// a time: memory grows with the width alone. The picture's size is checked
// by the caller.
void streamRows(const ByteSource& source, std::uint64_t at, const Header& h,
                std::span<const Colour> table, PictureRows& rows, const RowOptions& options);

} // namespace dib

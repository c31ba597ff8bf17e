/*
 * Encodes a 32 x 32 icon with a one-bit mask at 1, 4, 8 or 24 bits per pixel, and can write the
 * result to a file. The first pass makes a work image with the transparent pixels blacked out,
 * then lays out header, colour table, colour rows and mask, taking the mask from the untouched
 * source. The second pass, for 24 bits, lays a fixed header, colours and mask over the start of an
 * existing file. finishedIcon24Bytes produces the finished 24-bit file in one walk over the
 * source, with no read-back. Rows are stored bottom-up throughout.
 */
#include "codec/icon/icon_writer.h"

#include "codec/bytes/byte_writer.h"
#include "codec/icon/colour_tables.h"
#include "files/write.h"

#include <algorithm>
#include <array>

namespace {

constexpr int Side = 32;

// Per-depth values of the first pass, in the order of the layout table.
struct DepthValues {
    // The key valuesFor searches by; the other fields are copied into the file's headers.
    int depth;
    std::uint8_t colourCount;
    // The bitmap header, table, rows and mask together: 40 + 64 + 512 + 128 = 744 at 4 bits.
    // firstPassLength is derived from it, so it must change with the layout.
    std::uint32_t bytesInRes;
    // Only copied into the bitmap header; no length or offset here is computed from it.
    std::uint32_t imageSize;
    std::uint32_t clrUsed;
};

constexpr std::array<DepthValues, 4> Depths = {{
    {1, 0, 304, 128, 0},
    {4, 16, 744, 2, 0},
    {8, 0, 2216, 1152, 256},
    {24, 0, 3244, 1153, 1},
}};

// Null for a depth outside the table, which is how the callers recognise an unsupported one.
const DepthValues* valuesFor(int depth) {
    for (const DepthValues& v : Depths)
        if (v.depth == depth)
            return &v;
    return nullptr;
}

// The rows of an image converted to a depth, bottom-up, with the table that
// the indices refer to (empty at 24 bits).
struct ImageBits {
    std::span<const RgbQuad> table;
    Bytes rows;
};

// The mask as 32 bottom-up rows of 4 bytes, bit 7 of a row's first byte = x 0.
using MaskRows = std::array<std::uint8_t, icon_layout::MaskBytes>;

// 1 exactly where the source pixel equals the colour.
std::array<bool, Side * Side> MakeColorMask(const Bitmap& source, int x0, int y0, int w, int h,
                                            Colour colour) {
    // Indexed from the region's own corner, not the bitmap's: with x0 = 5 and y0 = 7, source pixel
    // (5, 7) is m[0]. Cells beyond w and h stay false.
    std::array<bool, Side * Side> m{};
    for (int y = 0; y < h && y < Side; ++y)
        for (int x = 0; x < w && x < Side; ++x)
            m[static_cast<std::size_t>(y * Side + x)] = source.at(x0 + x, y0 + y) == colour;
    return m;
}

// The mask has a fixed row length of 32, so w and h must not exceed it, or an index would run into
// the next row; ChangePixels checks this first. Destination pixels outside the region are left as
// they are.
void ApplyTransparentFill(const Bitmap& source, int x0, int y0, int w, int h,
                          const std::array<bool, Side * Side>& mask, Colour fill,
                          Bitmap& destination) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool transparent = mask[static_cast<std::size_t>(y * Side + x)];
            destination.at(x0 + x, y0 + y) = transparent ? fill : source.at(x0 + x, y0 + y);
        }
}

struct HeaderAndMask {
    IconDirEntry entry;
    MaskRows mask;
};

// Directory entry defaults, and the file's mask from the source (not the work
// image): a bit is 1 exactly where the source pixel is TransparentColor.
HeaderAndMask PrepareHeaderAndMask(const Bitmap& source, int depth) {
    // Zeroed, since the loop below only sets mask bits and never clears them.
    HeaderAndMask r{};
    r.entry.colourCount = depth == 4 ? 16 : 0;
    r.entry.planes = 0;
    r.entry.bitCount = 0;
    // A default that holds for 4 bits; writeLayout replaces it with the depth's own length.
    r.entry.bytesInRes = 744;
    r.entry.imageOffset = static_cast<std::uint32_t>(icon_layout::HeaderEnd);
    for (int row = 0; row < Side; ++row) {
        // File row 0 is the picture's bottom line. Pixel (10, 31) therefore lands in row 0, byte
        // 1, as 0x80 >> 2 = 0x20.
        const int y = Side - 1 - row;
        for (int x = 0; x < Side; ++x)
            if (source.get(x, y) == TransparentColor)
                r.mask[static_cast<std::size_t>(row * 4 + x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return r;
}

// Keeps the low eight bits of the value.
std::uint8_t channel(int v) {
    return static_cast<std::uint8_t>(v);
}

ImageBits GetImageBits(const Bitmap& work, int depth) {
    ImageBits bits;
    switch (depth) {
    case 1:
        bits.table = monochromeTable();
        break;
    case 4:
        bits.table = windows16Table();
        break;
    case 8:
        bits.table = table256();
        break;
    default:
        break;
    }
    // 4, 16, 32 or 96 bytes for 1, 4, 8 or 24 bits. Each is already a multiple of 4, so the rows
    // carry no padding.
    const std::size_t stride = rowLength(Side, static_cast<std::uint64_t>(depth));
    bits.rows.assign(stride * Side, 0);
    // Decided once for the whole image: a smaller work image is read through get, which also
    // answers for coordinates outside it.
    const bool whole = work.width() >= Side && work.height() >= Side;
    for (int row = 0; row < Side; ++row) {
        const int y = Side - 1 - row;
        std::uint8_t* out = bits.rows.data() + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < Side; ++x) {
            const Colour c = (whole ? work.at(x, y) : work.get(x, y)) & 0xFFFFFF;
            if (depth == 24) {
                out[3 * x] = channel(blueOf(c));
                out[3 * x + 1] = channel(greenOf(c));
                out[3 * x + 2] = channel(redOf(c));
                continue;
            }
            // Below 24 bits a pixel becomes the index of a table colour, so writeLayout must write
            // this same table into the file.
            const int index = nearestIndex(bits.table, c);
            const int perByte = 8 / depth;
            // The leftmost pixel takes the highest bits. At 4 bits, x = 4 and x = 5 share byte 2
            // with shifts 4 and 0; at 8 bits the shift is 0 for every pixel.
            const int shift = 8 - depth * (x % perByte + 1);
            out[x / perByte] |= static_cast<std::uint8_t>(index << shift);
        }
    }
    return bits;
}

// Needs both images: once the transparent pixels are black in `work`, they can't be told from
// pixels that were black already, so the mask has to come from `source`. The depth must be one in
// the table, as the lookup is dereferenced unchecked; firstPassBytes tests it beforehand.
Bytes writeLayout(const Bitmap& work, const Bitmap& source, int depth) {
    const DepthValues& v = *valuesFor(depth);
    HeaderAndMask hm = PrepareHeaderAndMask(source, depth);
    hm.entry.bytesInRes = v.bytesInRes;

    BitmapInfoHeader info;
    info.bitCount = static_cast<std::uint16_t>(depth);
    info.imageSize = v.imageSize;
    info.clrUsed = v.clrUsed;

    Bytes out;
    out.reserve(icon_layout::firstPassLength(depth));
    ByteWriter w(out);
    putDirectory(w, IconDirectory{});
    IconDirEntry entry = hm.entry;
    entry.colourCount = v.colourCount;
    putDirEntry(w, entry);
    putBitmapInfoHeader(w, info);

    const ImageBits bits = GetImageBits(work, depth);
    if (depth == 24) {
        // The one-entry table that colours used = 1 declares.
        const std::array<std::uint8_t, 4> spaces = {0x20, 0x20, 0x20, 0x20};
        w.bytes(spaces);
    } else {
        putColourTable(w, bits.table);
    }
    // The mask comes last, which firstPassMaskAt relies on when it counts back from the end.
    w.bytes(bits.rows);
    w.bytes(hm.mask);
    return out;
}

// The work image: black wherever the source is transparent.
std::optional<Bitmap> workImage(const Bitmap& source) {
    // Padding comes first because ChangePixels refuses a region that reaches outside its source,
    // as 32 x 32 would on a smaller picture.
    Bitmap padded(Side, Side, Black);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            if (source.contains(x, y))
                padded.at(x, y) = source.at(x, y);
    Bitmap work(Side, Side, Black);
    if (!ChangePixels(padded, 0, 0, Side, Side, TransparentColor, Black, work))
        return std::nullopt;
    return work;
}

} // namespace

namespace icon_layout {
// The file's length, with the directory and its one entry ahead of the image: 3244 + 22 = 3266 at
// 24 bits. An unsupported depth gives 0.
std::size_t firstPassLength(int depth) {
    const DepthValues* v = valuesFor(depth);
    return v ? v->bytesInRes + HeaderEnd : 0;
}
// At 24 bits 3266 - 128 = 3138; 0 for an unsupported depth, so that the subtraction can't wrap.
std::size_t firstPassMaskAt(int depth) {
    const std::size_t length = firstPassLength(depth);
    return length ? length - MaskBytes : 0;
}
} // namespace icon_layout

const FixedIconHeaderRecord FixedIconHeader = [] {
    FixedIconHeaderRecord r;
    r.entry.colourCount = 0;
    // Nonzero planes and bit count set a finished icon apart from a bare 24-bit first pass, whose
    // entry has 0 in both.
    r.entry.planes = 1;
    r.entry.bitCount = 1;
    // 40 + 3072 + 128: header, colour rows and mask. The first pass has 4 bytes more, for its
    // one-entry table.
    r.entry.bytesInRes = 3240;
    r.entry.imageOffset = static_cast<std::uint32_t>(icon_layout::HeaderEnd);
    r.info.bitCount = 24;
    r.info.imageSize = 3200;
    // No table is declared, so the colour rows start directly after the bitmap header.
    r.info.clrUsed = 0;
    return r;
}();

// Copies a region of at most 32 x 32 pixels, replacing each pixel of the `transparent` colour with
// `fill`. Returns false, with the destination untouched, when the size is out of range or the
// region isn't wholly inside both bitmaps. Testing two opposite corners is enough for a rectangle.
bool ChangePixels(const Bitmap& source, int x, int y, int width, int height, Colour transparent,
                  Colour fill, Bitmap& destination) {
    if (width <= 0 || height <= 0 || width > Side || height > Side)
        return false;
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    if (!source.contains(x, y) || !source.contains(right, bottom) || !destination.contains(x, y) ||
        !destination.contains(right, bottom))
        return false;
    const auto mask = MakeColorMask(source, x, y, width, height, transparent);
    ApplyTransparentFill(source, x, y, width, height, mask, fill, destination);
    return true;
}

// The first character is the highest bit: "10000001" gives 128 + 1 = 129. Missing characters count
// as 0, so "1" gives 128, and those after the eighth are ignored.
std::uint8_t BitsToByte(std::string_view bits) {
    int value = 0;
    for (std::size_t i = 0; i < 8 && i < bits.size(); ++i)
        if (bits[i] == '1')
            value += 1 << (7 - i);
    return static_cast<std::uint8_t>(value);
}

Bytes WriteIcon1Bit(const Bitmap& work, const Bitmap& source) {
    return writeLayout(work, source, 1);
}
Bytes WriteIcon4Bit(const Bitmap& work, const Bitmap& source) {
    return writeLayout(work, source, 4);
}
Bytes WriteIcon8Bit(const Bitmap& work, const Bitmap& source) {
    return writeLayout(work, source, 8);
}
Bytes WriteIcon24Bit(const Bitmap& work, const Bitmap& source) {
    return writeLayout(work, source, 24);
}

// Empty when the depth isn't in the table or the work image can't be made; WriteIconFile takes
// that as nothing to write.
Bytes firstPassBytes(const Bitmap& source, int depth) {
    if (!valuesFor(depth))
        return {};
    // A work image that was never filled is not written.
    const std::optional<Bitmap> work = workImage(source);
    if (!work)
        return {};
    switch (depth) {
    case 1:
        return WriteIcon1Bit(*work, source);
    case 4:
        return WriteIcon4Bit(*work, source);
    case 8:
        return WriteIcon8Bit(*work, source);
    default:
        return WriteIcon24Bit(*work, source);
    }
}

std::optional<KilnError> WriteIconFile(const std::string& path, const Bitmap& source, int depth) {
    const Bytes bytes = firstPassBytes(source, depth);
    // Without bytes the path is left alone and no error is reported.
    if (bytes.empty())
        return std::nullopt;
    return fileio::replaceFile(path, bytes);
}

Bytes secondPassBytes(const Bitmap& image, const Bitmap& mask) {
    Bytes out;
    out.reserve(icon_layout::SecondPassLength);
    ByteWriter w(out);
    putDirectory(w, FixedIconHeader.directory);
    putDirEntry(w, FixedIconHeader.entry);
    putBitmapInfoHeader(w, FixedIconHeader.info);
    // The rest of the file is sized here and then filled through two pointers, as colours and mask
    // are produced together but stored apart. The pointers are taken after the resize, which could
    // otherwise move the buffer.
    out.resize(icon_layout::SecondPassLength);
    std::uint8_t* colourRows = out.data() + icon_layout::ColourTableAt;
    std::uint8_t* maskRows = out.data() + icon_layout::SecondPassMaskAt;
    // Surfaces smaller than 32 x 32 read as their outside colour beyond them.
    const bool whole = image.width() >= Side && image.height() >= Side && mask.width() >= Side &&
                       mask.height() >= Side;
    char bits[8];
    std::size_t n = 0;
    for (int y = Side - 1; y >= 0; --y) {
        for (int x = 0; x < Side; ++x) {
            // White in the mask means transparent, and such a pixel is written black whatever
            // colour the image holds there.
            const bool transparent = (whole ? mask.at(x, y) : mask.get(x, y)) == White;
            const Colour c =
                transparent ? Black : (whole ? image.at(x, y) : image.get(x, y)) & 0xFFFFFF;
            *colourRows++ = channel(blueOf(c));
            *colourRows++ = channel(greenOf(c));
            *colourRows++ = channel(redOf(c));
            bits[n++] = transparent ? '1' : '0';
            // 32 pixels fill exactly four mask bytes, so the count is back at 0 when a row ends
            // and no bits carry over into the next.
            if (n == 8) {
                *maskRows++ = BitsToByte({bits, 8});
                n = 0;
            }
        }
    }
    return out;
}

// The result is 3266 bytes: the second pass's 3262, then the 4 that remain of the longer first
// pass. Those are the end of its mask, the picture's top line, and so repeat the last mask row.
Bytes finishedIcon24Bytes(const Bitmap& source) {
    Bytes out;
    out.reserve(icon_layout::firstPassLength(24));
    ByteWriter w(out);
    putDirectory(w, FixedIconHeader.directory);
    putDirEntry(w, FixedIconHeader.entry);
    putBitmapInfoHeader(w, FixedIconHeader.info);
    // The first pass pads the source with black to 32 x 32 and blacks out
    // TransparentColor, whose pixels alone its mask marks; reading it back
    // gives those colours and that mask, which the second pass writes.
    MaskRows mask{};
    std::array<std::uint8_t, 3 * Side> colourRow;
    for (int row = 0; row < Side; ++row) {
        const int y = Side - 1 - row;
        // 0 for a line below a short source; the pixel loop is then skipped and the whole row
        // becomes black.
        const int width = y < source.height() ? std::min(source.width(), Side) : 0;
        const Colour* from =
            width ? source.pixels().data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width())
                  : nullptr;
        std::uint32_t bits = 0; // the row's mask, x 0 in bit 31
        std::uint8_t* to = colourRow.data();
        for (int x = 0; x < width; ++x, to += 3) {
            Colour c = from[x];
            if (c == TransparentColor) {
                // x = 10 sets 0x00200000, which the split into bytes below turns into 0x20 in the
                // row's second byte.
                bits |= 0x80000000u >> x;
                c = Black;
            }
            to[0] = channel(blueOf(c));
            to[1] = channel(greenOf(c));
            to[2] = channel(redOf(c));
        }
        // Needed for every row narrower than 32 pixels: the buffer is reused and would otherwise
        // still hold the previous row's colours.
        std::fill(to, colourRow.data() + colourRow.size(), std::uint8_t{0});
        w.bytes(colourRow);
        for (int i = 0; i < 4; ++i)
            mask[static_cast<std::size_t>(row * 4 + i)] =
                static_cast<std::uint8_t>(bits >> (24 - 8 * i));
    }
    // Collected during the walk and written only now, because the mask follows all the colour rows
    // in the file.
    w.bytes(mask);
    // The first pass's last four bytes, left after the second pass's end.
    w.bytes(ByteView(mask).last(4));
    return out;
}

// Overwrites the start of `file` and keeps whatever lies beyond the second pass's length, so a
// 24-bit first pass retains its last 4 bytes. A shorter file is grown first to make room for the
// copy.
void putSecondPass(Bytes& file, const Bitmap& image, const Bitmap& mask) {
    const Bytes second = secondPassBytes(image, mask);
    if (file.size() < second.size())
        file.resize(second.size());
    std::copy(second.begin(), second.end(), file.begin());
}

/*
 * Reads device-independent bitmaps: the header, the colour table, and the rows either as a kept
 * top-left corner (decodeRows) or one at a time to a PictureRows (streamRows). A caller reads the
 * header first, since it sizes the table and says how the rows are stored. Both row functions
 * check the format and then branch into run-length or uncompressed code; the two run-length paths
 * share walkRunLength and the two uncompressed ones share unpackRow, so a pixel is read alike
 * whichever way it is delivered. Input that cannot be read ends in decodeFault.
 */
#include "codec/picture/dib.h"

#include "codec/bytes/byte_reader.h"
#include "codec/icon/icon_format.h"

#include <algorithm>
#include <bit>

namespace dib {

namespace {

// Names the bitmap in fault messages, so a caller that reads several can tell which one failed.
std::string subject(const RowOptions& o) {
    return o.name.empty() ? "the bitmap" : o.name;
}

std::string str(std::uint64_t v) {
    return std::to_string(v);
}

// One colour channel of a packed pixel, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The mask 0x03E0 gives shift 5 and 5 bits. An empty mask returns early with 0 bits, as its 32
    // trailing zeros would make the shift below undefined.
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        // Counts from the lowest set bit to the highest, so a mask with gaps is taken as one
        // unbroken range.
        bits = std::bit_width(m >> shift);
    }
    int operator()(std::uint32_t v) const {
        if (bits == 0)
            return 0;
        const std::uint32_t value = (v & mask) >> shift;
        // Wide channels keep their top eight bits: 1023 of 10 bits becomes 255. Taking them here
        // also keeps a 32-bit channel away from the 1u << bits below.
        if (bits >= 8)
            return static_cast<int>(value >> (bits - 8));
        // Scales so that the largest value reaches 255: of 5 bits, 31 gives 255 and 16 gives 16 *
        // 255 / 31 = 131.
        return static_cast<int>(value * 255u / ((1u << bits) - 1u));
    }
};

// The channels of a packed pixel; an alpha of 0 bits means the layout has none.
struct PixelLayout {
    Channel red{0}, green{0}, blue{0}, alpha{0};
};

PixelLayout layoutFor(const Header& h) {
    PixelLayout l;
    std::array<std::uint32_t, 4> m{};
    const bool fields = h.compression == Bitfields || h.compression == AlphaBitfields;
    if (fields)
        m = h.masks;
    // The alpha mask is not part of this test, so one given without colour masks is kept. A plain
    // 32-bit bitmap gets its top byte as alpha on trial: applyAlpha and streamUncompressed
    // disregard it while it is 0 throughout.
    if (m[0] == 0 && m[1] == 0 && m[2] == 0) {
        // No masks, or empty ones: the depth's usual layout.
        if (h.bitCount == 16)
            m = {0x7C00, 0x03E0, 0x001F, fields ? m[3] : 0};
        else
            m = {0xFF0000, 0xFF00, 0xFF, fields ? m[3] : 0xFF000000u};
    }
    // A 16-bit pixel has no upper half, and mask bits there would widen a channel with bits that
    // are never set.
    const std::uint32_t pixelBits = h.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    l.red = Channel(m[0] & pixelBits);
    l.green = Channel(m[1] & pixelBits);
    l.blue = Channel(m[2] & pixelBits);
    l.alpha = Channel(m[3] & pixelBits);
    return l;
}

// Must pass before rows are read: unpackRow takes any depth above 8 other than 24 and 16 as 32
// bits, and walkRunLength takes anything but Rle8 as Rle4.
void checkFormat(const Header& h, const RowOptions& o) {
    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        decodeFault(subject(o) + " has an unknown bit depth of " + std::to_string(bpp));
    if (h.width <= 0 || h.height == 0)
        decodeFault(subject(o) + " has an impossible size of " + std::to_string(h.width) + " x " +
                    std::to_string(h.height));
    const std::uint32_t c = h.compression;
    // OS/2 headers use the numbers after Rle4 for other methods than Windows does, so they must be
    // refused before the switch reads them as bit fields.
    if (h.os2 && c > Rle4)
        decodeFault(subject(o) + " is compressed with OS/2 method " + str(c) +
                    ", which the editor does not read");
    switch (c) {
    case Rgb:
        return;
    case Rle8:
    case Rle4:
        if (bpp != (c == Rle8 ? 8 : 4))
            decodeFault(subject(o) + " is run-length coded for " + (c == Rle8 ? "8" : "4") +
                        " bits per pixel but has " + std::to_string(bpp));
        // walkRunLength counts rows from the bottom and its callers flip them without asking, so
        // top-down data would come out upside down.
        if (h.topDown())
            decodeFault(subject(o) + " has run-length coded rows stored top-down");
        return;
    case Bitfields:
    case AlphaBitfields:
        // unpackRow applies masks at 16 and 32 bits only.
        if (bpp != 16 && bpp != 32)
            decodeFault(subject(o) + " has bit-field masks at " + std::to_string(bpp) +
                        " bits per pixel");
        return;
    default:
        decodeFault(subject(o) + " is compressed (method " + str(c) +
                    "), which the editor does not read");
    }
}

Colour tableColour(std::span<const Colour> table, unsigned index, std::int64_t x, std::int64_t y,
                   const RowOptions& o) {
    // x and y serve only the fault message. With 16 colours, index 20 is a fault under
    // strictIndices and black otherwise.
    if (index < table.size())
        return table[index];
    if (o.strictIndices)
        decodeFault("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
                    (o.name.empty() ? "" : " of " + o.name) + " uses colour " +
                    std::to_string(index) + " of a table of " + std::to_string(table.size()));
    return Black;
}

// Alpha decides the mask only when some kept pixel has alpha above 0.
void applyAlpha(KeptPicture& p, std::vector<std::uint8_t> alpha) {
    // An empty vector passes this test too, so a picture without an alpha channel leaves here with
    // its mask untouched.
    if (std::none_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; }))
        return;
    p.alphaUsed = true;
    const int w = p.colours.width();
    // Entry i is pixel (i % w, i / w): at width 32, entry 70 is (6, 2). Alpha 127 is masked as
    // transparent, 128 is not.
    for (std::size_t i = 0; i < alpha.size(); ++i)
        if (alpha[i] < 128)
            p.mask.at(static_cast<int>(i % static_cast<std::size_t>(w)),
                      static_cast<int>(i / static_cast<std::size_t>(w))) = White;
    p.alpha = std::move(alpha);
}

// The pixel rows' bytes, checked to be all there.
std::uint64_t rowStride(const ByteSource& src, std::uint64_t at, const Header& h,
                        const RowOptions& o) {
    // The extent of all rows is checked, not just the kept ones, so a cut file faults even when
    // its top-left corner is there.
    const std::uint64_t stride = rowLength(static_cast<std::uint64_t>(h.width), h.bitCount);
    const std::uint64_t end = at + stride * static_cast<std::uint64_t>(h.rows());
    if (end > src.size())
        decodeFault("the pixel rows of " + subject(o) + " are cut short (" + str(end) +
                    " bytes needed, " + str(src.size()) + " present)");
    return stride;
}

// Packed pixels (16 and 32 bits) may give alpha; 24-bit ones never do.
bool carriesAlpha(const Header& h, const PixelLayout& layout) {
    return (h.bitCount == 16 || h.bitCount == 32) && layout.alpha.bits > 0;
}

// The first `count` pixels of picture row `y`, whose bytes are `row`, as R, G,
// B and the alpha the file gives (255 where the layout has none).
void unpackRow(ByteView row, int count, const Header& h, const PixelLayout& layout,
               std::span<const Colour> table, int y, const RowOptions& o, std::uint8_t* rgba) {
    // Serves the kept corner and whole rows alike: `row` need only hold the bytes of the first
    // `count` pixels.
    const int bpp = h.bitCount;
    const bool hasAlpha = carriesAlpha(h, layout);
    for (int x = 0; x < count; ++x) {
        Colour c = Black;
        std::uint8_t alpha = 255;
        const std::size_t bit = static_cast<std::size_t>(x) * bpp;
        const std::size_t byte = bit / 8;
        const std::uint8_t* px = row.data() + byte;
        if (bpp <= 8) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 is bit 12: byte 1,
            // shift 8 - 4 - 4 = 0, the low half.
            const unsigned shift = 8u - static_cast<unsigned>(bpp) - bit % 8;
            const unsigned index = (px[0] >> shift) & ((1u << bpp) - 1u);
            c = tableColour(table, index, x, y, o);
        } else if (bpp == 24) {
            // The file stores blue first, then green and red.
            c = RGB(px[2], px[1], px[0]);
        } else {
            const std::uint32_t v = bpp == 16 ? le16(row, byte) : le32(row, byte);
            c = RGB(layout.red(v), layout.green(v), layout.blue(v));
            if (hasAlpha)
                alpha = static_cast<std::uint8_t>(layout.alpha(v));
        }
        std::uint8_t* out = rgba + static_cast<std::size_t>(x) * 4;
        out[0] = static_cast<std::uint8_t>(redOf(c));
        out[1] = static_cast<std::uint8_t>(greenOf(c));
        out[2] = static_cast<std::uint8_t>(blueOf(c));
        out[3] = alpha;
    }
}

// Where picture row y is stored among the file's rows, and the other way.
std::uint64_t fileRowOf(const Header& h, std::int64_t y) {
    // Of 10 bottom-up rows, picture row 0 is file row 9 and file row 0 is picture row 9, so one
    // formula serves both directions.
    return static_cast<std::uint64_t>(h.topDown() ? y : h.rows() - 1 - y);
}

KeptPicture decodeUncompressed(const ByteSource& src, std::uint64_t at, const Header& h,
                               std::span<const Colour> table, int keep, const RowOptions& o) {
    KeptPicture p = keptPicture(h.width, h.rows(), keep);
    const int keptW = p.colours.width(), keptH = p.colours.height();
    const std::uint64_t stride = rowStride(src, at, h, o);
    const PixelLayout layout = layoutFor(h);
    const bool hasAlpha = carriesAlpha(h, layout);
    // Alpha is gathered apart from the picture, because applyAlpha can judge it only once every
    // kept pixel is known.
    std::vector<std::uint8_t> alpha(hasAlpha ? static_cast<std::size_t>(keptW) * keptH : 0);
    // Holds the kept pixels' bytes rounded up, without the rest of the row: 30 pixels at 1 bit
    // take (30 + 7) / 8 = 4. The stride, not this size, steps from row to row.
    std::vector<std::uint8_t> row((static_cast<std::size_t>(keptW) * h.bitCount + 7) / 8);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(keptW) * 4);
    for (int y = 0; y < keptH; ++y) {
        if (src.read(at + fileRowOf(h, y) * stride, row) != row.size())
            decodeFault("the pixel rows of " + subject(o) + " could not be read");
        unpackRow(row, keptW, h, layout, table, y, o, rgba.data());
        for (int x = 0; x < keptW; ++x) {
            const std::uint8_t* px = rgba.data() + static_cast<std::size_t>(x) * 4;
            p.colours.at(x, y) = RGB(px[0], px[1], px[2]);
            if (hasAlpha)
                alpha[static_cast<std::size_t>(y) * keptW + x] = px[3];
        }
    }
    applyAlpha(p, std::move(alpha));
    return p;
}

// Uncompressed rows to `out` in the order the file holds them. As for the
// kept corner, alpha counts only once some pixel has alpha above 0: until
// then the rows go out opaque, and at the first such pixel `out` starts over
// with the alpha; the rows before it, all alpha 0, are transparent under it.
void streamUncompressed(const ByteSource& src, std::uint64_t at, const Header& h,
                        std::span<const Colour> table, PictureRows& out, const RowOptions& o) {
    const std::uint64_t stride = rowStride(src, at, h, o);
    const PixelLayout layout = layoutFor(h);
    // Starts true for a layout without alpha, which skips the search and the rewriting below.
    bool alphaSeen = !carriesAlpha(h, layout);
    const int width = static_cast<int>(h.width);
    std::vector<std::uint8_t> row((static_cast<std::size_t>(width) * h.bitCount + 7) / 8);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4);
    for (std::int64_t fileRow = 0; fileRow < h.rows(); ++fileRow) {
        const int y = static_cast<int>(fileRowOf(h, fileRow)); // the same both ways
        if (src.read(at + static_cast<std::uint64_t>(fileRow) * stride, row) != row.size())
            decodeFault("the pixel rows of " + subject(o) + " could not be read");
        unpackRow(row, width, h, layout, table, y, o, rgba.data());
        if (!alphaSeen) {
            // Alpha is the fourth byte of each pixel, hence the start at 3 and the steps of 4.
            for (std::size_t k = 3; k < rgba.size() && !alphaSeen; k += 4)
                alphaSeen = rgba[k] != 0;
            // This is a second begin, after the one in streamRows. The row that triggered it then
            // goes out with its real alpha, while a row still all 0 is made opaque first.
            if (alphaSeen)
                out.begin(width, static_cast<int>(h.rows()));
            else
                for (std::size_t k = 3; k < rgba.size(); k += 4)
                    rgba[k] = 255;
        }
        out.pixels(y, rgba.data(), 0, 1);
    }
}

// Walks run-length data from `at` to its end, calling put(x, r, index) for
// each pixel it stores at x < `width` of row r, counted from the bottom. Rows
// come in order, and the pixels of a row from the left.
template <typename Put>
void walkRunLength(const ByteSource& src, std::uint64_t at, const Header& h, std::int64_t width,
                   const RowOptions& o, Put put) {
    // `r` stays below `rows` whenever put is called, because only the loop's own test lets a
    // command run. Callers index their pictures by it without a check of their own.
    const std::int64_t rows = h.rows();
    const bool eightBits = h.compression == Rle8;
    std::int64_t x = 0, r = 0;
    auto cutShort = [&] {
        // Data that stops on the last row lacks only its end-of-bitmap mark.
        if (r < rows - 1)
            decodeFault("the run-length data of " + subject(o) + " is cut short");
    };

    SourceCursor in(src, at);
    std::uint8_t literal[256];
    while (r < rows) {
        // Commands come as byte pairs. A first byte above 0 is a run length with its value; 0
        // makes the second byte an escape or the length of a literal run.
        const auto count = in.byte();
        const auto second = in.byte();
        if (!count || !second)
            return cutShort();
        if (*count > 0) {
            const unsigned value = *second;
            // Only the part left of `width` is stored, and none once x has passed it.
            const std::int64_t n =
                std::min<std::int64_t>(*count, std::max<std::int64_t>(width - x, 0));
            // A 4-bit run alternates the two halves of its byte: 5 pixels of 0x12 are 1, 2, 1, 2,
            // 1.
            for (std::int64_t i = 0; i < n; ++i)
                put(x + i, r, eightBits ? value : (i % 2 == 0 ? value >> 4 : value & 0xF));
            // Moves on by the full count even when the run was clipped, so that what follows in
            // the row keeps its place.
            x += *count;
            continue;
        }
        switch (*second) {
        case 0: // end of line
            x = 0;
            ++r;
            break;
        case 1: // end of bitmap
            return;
        // Moves right and up without storing anything. The steps are unsigned, so rows never go
        // back, which streamRunLength depends on.
        case 2: { // delta
            const auto dx = in.byte();
            const auto dy = in.byte();
            if (!dx || !dy)
                return cutShort();
            x += *dx;
            r += *dy;
            break;
        }
        default: { // a literal run, padded to a whole number of 16-bit words
            const unsigned n = *second;
            // Five 4-bit pixels take 3 bytes and are padded to 4. The longest run, 255 pixels of 8
            // bits, is padded to 256, exactly the size of `literal`.
            const std::size_t bytes = eightBits ? n : (n + 1) / 2;
            const std::size_t padded = bytes + (bytes & 1u);
            // The whole run is taken even if it lies past `width`; otherwise the next command
            // would be read from its middle.
            if (in.take(std::span(literal, padded)) != padded)
                return cutShort();
            for (unsigned i = 0; i < n && x + i < width; ++i)
                put(x + i, r,
                    eightBits ? literal[i]
                              : (i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0xFu));
            x += n;
            break;
        }
        }
    }
}

KeptPicture decodeRunLength(const ByteSource& src, std::uint64_t at, const Header& h,
                            std::span<const Colour> table, int keep, const RowOptions& o) {
    KeptPicture p = keptPicture(h.width, h.rows(), keep);
    p.mask.fill(White); // what the runs leave out stays transparent
    p.alphaUsed = true;
    const std::int64_t rows = h.rows();
    // Of 100 rows with 32 kept this is 68: stored row 68 becomes picture row 31 and row 99 becomes
    // row 0.
    const std::int64_t firstKeptRow = rows - p.colours.height(); // rows count from the bottom
    // The kept width is passed as the limit, so pixels right of the corner never reach the lambda.
    // With the row test inside it, only kept pixels can fault on a bad index.
    walkRunLength(src, at, h, p.colours.width(), o,
                  [&](std::int64_t x, std::int64_t r, unsigned index) {
                      if (r < firstKeptRow)
                          return;
                      const std::int64_t y = rows - 1 - r;
                      p.colours.at(static_cast<int>(x), static_cast<int>(y)) =
                          tableColour(table, index, x, y, o);
                      // Black in the mask marks a pixel that a run did store, even if its colour
                      // is black as well.
                      p.mask.at(static_cast<int>(x), static_cast<int>(y)) = Black;
                  });
    // Run-length data has no alpha of its own, so it is made from the finished mask.
    p.alpha = alphaOfMask(p.mask);
    return p;
}

// Run-length rows to `out` as they end; what the runs leave out is
// transparent.
void streamRunLength(const ByteSource& src, std::uint64_t at, const Header& h,
                     std::span<const Colour> table, PictureRows& out, const RowOptions& o) {
    const std::int64_t rows = h.rows();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(h.width) * 4);
    std::int64_t current = -1; // the row being filled, from the bottom
    // Sends the row being filled, if there is one, and clears the buffer to transparent for the
    // next. The first call only clears.
    auto flush = [&] {
        if (current >= 0)
            out.pixels(static_cast<int>(rows - 1 - current), rgba.data(), 0, 1);
        std::fill(rgba.begin(), rgba.end(), 0);
    };
    walkRunLength(src, at, h, h.width, o, [&](std::int64_t x, std::int64_t r, unsigned index) {
        // A change of row means the last one is complete, since the walk never returns to a row.
        // Rows without a stored pixel are not sent at all.
        if (r != current) {
            flush();
            current = r;
        }
        const Colour c = tableColour(table, index, x, rows - 1 - r, o);
        std::uint8_t* px = rgba.data() + static_cast<std::size_t>(x) * 4;
        px[0] = static_cast<std::uint8_t>(redOf(c));
        px[1] = static_cast<std::uint8_t>(greenOf(c));
        px[2] = static_cast<std::uint8_t>(blueOf(c));
        px[3] = 255;
    });
    // No later pixel announces the end of the last row, so it is sent here.
    flush();
}

} // namespace

Header readHeader(const ByteSource& source, std::uint64_t at) {
    // As long as the largest header accepted below, so reading `size` bytes always fits.
    std::array<std::uint8_t, 124> b{};
    // The size comes first by itself, because it decides how many more bytes belong to the header.
    if (source.read(at, std::span(b).first(4)) != 4)
        decodeFault("the bitmap header is cut short");
    const std::uint32_t size = le32(b, 0);
    const bool known =
        size == CoreHeaderSize || (size >= 16 && size <= 64) || size == 108 || size == 124;
    if (!known)
        decodeFault("a bitmap header of unsupported size " + str(size));
    if (source.read(at, std::span(b).first(size)) != size)
        decodeFault("the bitmap header is cut short");

    // Shorter OS/2 2.x headers leave out the fields at their end, which then
    // read as 0.
    const ByteView hb = std::span(b).first(size);
    Header h;
    h.size = size;
    // The core header has 16-bit unsigned sides, so its height cannot be negative, and it ends
    // after the bit count.
    if (size == CoreHeaderSize) {
        h.os2 = true;
        h.width = le16(hb, 4);
        h.height = le16(hb, 6);
        h.planes = static_cast<int>(le16(hb, 8));
        h.bitCount = static_cast<int>(le16(hb, 10));
        return h;
    }
    // Both sides are signed here: a negative height marks rows stored top-down, and a negative
    // width is left for checkFormat to refuse.
    h.width = static_cast<std::int32_t>(le32(hb, 4));
    h.height = static_cast<std::int32_t>(le32(hb, 8));
    h.planes = static_cast<int>(le16(hb, 12));
    h.bitCount = static_cast<int>(le16(hb, 14));
    h.compression = le32(hb, 16);
    h.clrUsed = le32(hb, 32);
    // The family is told by size alone: 40, 52, 56, 108 and 124 are Windows headers, any other
    // length accepted above is OS/2.
    h.os2 = size != 40 && size != 52 && size != 56 && size != 108 && size != 124;
    if (h.os2)
        return h;
    // From 52 bytes on the masks lie inside the header, and the alpha mask only from 56.
    if (size >= 52)
        h.masks = {le32(hb, 40), le32(hb, 44), le32(hb, 48), size >= 56 ? le32(hb, 52) : 0};
    // This header has no room for masks, so they follow it: three for Bitfields, four for
    // AlphaBitfields. With three, the last word of `m` stays 0 and there is no alpha mask.
    if (size == InfoHeaderSize && (h.compression == Bitfields || h.compression == AlphaBitfields)) {
        h.masksAfter = h.compression == Bitfields ? 12 : 16;
        std::array<std::uint8_t, 16> m{};
        if (source.read(at + size, std::span(m).first(h.masksAfter)) != h.masksAfter)
            decodeFault("the bit-field masks are cut short");
        h.masks = {le32(m, 0), le32(m, 4), le32(m, 8), le32(m, 12)};
    }
    return h;
}

std::uint64_t tableEntries(const Header& h) {
    // Above 8 bits a table is optional, so the header's count is taken as it is.
    if (h.bitCount > 8)
        return h.core() ? 0 : h.clrUsed;
    // A count of 0 means a full table and a larger one is cut down: at 4 bits, 0 and 200 both give
    // 16, and 10 gives 10. A core header has no count field.
    const std::uint64_t most = std::uint64_t{1} << std::max(h.bitCount, 0);
    if (h.core() || h.clrUsed == 0)
        return most;
    return std::min<std::uint64_t>(h.clrUsed, most);
}

std::vector<Colour> readTable(const ByteSource& source, std::uint64_t at, std::uint64_t entries,
                              const Header& h) {
    const std::size_t entry = static_cast<std::size_t>(h.entryBytes());
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(entries) * entry);
    // Shrinks to what was really read. The loop then drops an entry cut in half, so the table may
    // hold fewer colours than asked for.
    raw.resize(source.read(at, raw));
    std::vector<Colour> table;
    table.reserve(raw.size() / entry);
    // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped.
    for (std::size_t i = 0; i + entry <= raw.size(); i += entry)
        table.push_back(RGB(raw[i + 2], raw[i + 1], raw[i]));
    return table;
}

// The size of the rows as if uncompressed, whatever the compression field says. Negative values
// count as 0, since the unsigned casts would turn them into huge ones.
std::uint64_t pixelBytes(const Header& h) {
    return rowLength(static_cast<std::uint64_t>(std::max<std::int64_t>(h.width, 0)),
                     static_cast<std::uint64_t>(std::max(h.bitCount, 0))) *
           static_cast<std::uint64_t>(h.rows());
}

// `at` is where the first stored row begins in the source, which for bottom-up rows is the bottom
// of the picture.
KeptPicture decodeRows(const ByteSource& source, std::uint64_t at, const Header& h,
                       std::span<const Colour> table, int keep, const RowOptions& options) {
    checkFormat(h, options);
    if (h.compression == Rle8 || h.compression == Rle4)
        return decodeRunLength(source, at, h, table, keep, options);
    return decodeUncompressed(source, at, h, table, keep, options);
}

void streamRows(const ByteSource& source, std::uint64_t at, const Header& h,
                std::span<const Colour> table, PictureRows& rows, const RowOptions& options) {
    // The check has to come before begin, so that `rows` is not started with an empty size or for
    // a format that is then refused.
    checkFormat(h, options);
    rows.begin(static_cast<int>(h.width), static_cast<int>(h.rows()));
    if (h.compression == Rle8 || h.compression == Rle4)
        streamRunLength(source, at, h, table, rows, options);
    else
        streamUncompressed(source, at, h, table, rows, options);
}

} // namespace dib

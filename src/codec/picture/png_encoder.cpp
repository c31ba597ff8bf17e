/*
 * Turns a MaskedPicture into a complete PNG held in memory. The pixels are laid out as raw bytes,
 * filtered row by row, deflated in one go, and then placed between the header and end chunks.
 * Filters predict from raw neighbours, not filtered ones, so the raw rows stay unchanged until
 * filtering is done. A zlib failure leaves as an exception before any chunk is written.
 */
#include "codec/picture/png_encoder.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int CompressionLevel = 9;

// PNG's five row filters, numbered as the format numbers them.
enum Filter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };
constexpr int FilterCount = 5;

// The picture's rows as R, G, B(, A), top to bottom; without an alpha of
// its own, transparent pixels are 0, 0, 0, 0.
std::vector<std::uint8_t> rawRows(const MaskedPicture& picture, int channels) {
    const int w = picture.colours.width(), h = picture.colours.height();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                   static_cast<std::size_t>(channels));
    std::uint8_t* at = rows.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, at += channels) {
            // Applies only to a picture without its own alpha; with one, even a fully transparent
            // pixel keeps its colour and takes the path below.
            if (channels == 4 && picture.alpha.empty() && picture.transparent(x, y)) {
                at[0] = at[1] = at[2] = at[3] = 0;
                continue;
            }
            const Colour c = picture.colours.at(x, y);
            at[0] = static_cast<std::uint8_t>(redOf(c));
            at[1] = static_cast<std::uint8_t>(greenOf(c));
            at[2] = static_cast<std::uint8_t>(blueOf(c));
            if (channels == 4)
                at[3] = alphaAt(picture, x, y);
        }
    return rows;
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours: whichever lies
// nearest to a + b - c. With a = 10, b = 20, c = 15 the estimate is 15, the distances are 5, 5 and
// 0, and c is returned. Ties go to a, then b; a PNG reader repeats the same choice, so another
// order would decode to wrong pixels.
std::uint8_t paethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// One row filtered each of the five ways (`above` is all zeros for the first
// row), and the filter whose bytes, read as signed, sum smallest in
// magnitude: the usual guess at what deflate packs best.
class RowFilters {
public:
    explicit RowFilters(std::size_t rowBytes) {
        for (auto& out : filtered_)
            out.resize(rowBytes);
    }

    // Both rows must hold the byte count given to the constructor. bpp is the distance to the same
    // channel of the pixel to the left; the first bpp bytes have no such neighbour and use 0 for
    // it.
    Filter choose(const std::uint8_t* row, const std::uint8_t* above, std::size_t bpp) {
        const std::size_t n = filtered_[None].size();
        std::array<std::uint8_t*, FilterCount> out;
        for (int f = 0; f < FilterCount; ++f)
            out[static_cast<std::size_t>(f)] = filtered_[static_cast<std::size_t>(f)].data();
        for (std::size_t i = 0; i < n; ++i) {
            const int x = row[i], b = above[i];
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int c = i >= bpp ? above[i - bpp] : 0;
            out[None][i] = static_cast<std::uint8_t>(x);
            // Differences wrap modulo 256 and the reader adds them back the same way: 5 after 250
            // is stored as 11.
            out[Sub][i] = static_cast<std::uint8_t>(x - a);
            out[Up][i] = static_cast<std::uint8_t>(x - b);
            out[Average][i] = static_cast<std::uint8_t>(x - ((a + b) >> 1));
            out[Paeth][i] = static_cast<std::uint8_t>(x - paethPredictor(a, b, c));
        }
        Filter best = None;
        std::uint64_t bestSum = ~std::uint64_t{0};
        for (int f = 0; f < FilterCount; ++f) {
            std::uint64_t sum = 0;
            for (const std::uint8_t v : filtered_[static_cast<std::size_t>(f)])
                sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(v)));
            // Strictly smaller, so at a tie the lower-numbered filter wins; a row of zeros under
            // zeros stays with None.
            if (sum < bestSum) {
                bestSum = sum;
                best = static_cast<Filter>(f);
            }
        }
        return best;
    }

    // The buffers are reused, so these bytes hold only until the next call of choose().
    const std::vector<std::uint8_t>& bytes(Filter f) const { return filtered_[f]; }

private:
    std::array<std::vector<std::uint8_t>, FilterCount> filtered_;
};

// The image data before compression: each row its filter's number and bytes.
std::vector<std::uint8_t> filteredRows(const std::vector<std::uint8_t>& raw, std::size_t rowBytes,
                                       std::size_t bpp) {
    // Guards the division for a picture of zero width, which yields no rows.
    const std::size_t h = rowBytes ? raw.size() / rowBytes : 0;
    std::vector<std::uint8_t> out;
    out.reserve(raw.size() + h);
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    RowFilters filters(rowBytes);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = raw.data() + y * rowBytes;
        const std::uint8_t* above = y ? row - rowBytes : zeros.data();
        const Filter f = filters.choose(row, above, bpp);
        out.push_back(f);
        out.insert(out.end(), filters.bytes(f).begin(), filters.bytes(f).end());
    }
    return out;
}

struct DeflateEnd {
    void operator()(z_stream* z) const { deflateEnd(z); }
};

// The zlib stream of `data` at `level` (Z_FILTERED, as suits filtered rows).
Bytes deflated(const std::vector<std::uint8_t>& data, int level) {
    z_stream z{};
    // A window of 15 bits with a positive sign gives the zlib header and checksum that PNG expects
    // around its deflate data.
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 9, Z_FILTERED) != Z_OK)
        throw std::bad_alloc();
    // Takes over only after a successful init, so deflateEnd runs on an initialised stream, also
    // when the throw below is taken.
    const std::unique_ptr<z_stream, DeflateEnd> end(&z);
    // deflateBound covers the worst case, so a single deflate call with Z_FINISH can end the
    // stream without a loop for more output.
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("PNG encoding failed: deflate");
    out.resize(z.total_out);
    return out;
}

void putBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The type is four letters and the literal's closing NUL, which is not written.
void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so its start is marked after the
    // length is out.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, static_cast<std::uint32_t>(
                     crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

Bytes encodePng(const MaskedPicture& picture) {
    const int w = picture.colours.width(), h = picture.colours.height();
    // Always RGBA: the directory entry says 32 bits, and Export Picture
    // promises an RGBA file.
    const int channels = 4;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
    const Bytes idat = deflated(
        filteredRows(rawRows(picture, channels), rowBytes, static_cast<std::size_t>(channels)),
        CompressionLevel);

    Bytes ihdr;
    putBe32(ihdr, static_cast<std::uint32_t>(w));
    putBe32(ihdr, static_cast<std::uint32_t>(h));
    // 8 bits a sample, RGB (2) or RGBA (6), deflate, adaptive filters, not
    // interlaced.
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each of the three chunks costs 12 bytes besides its data: length, type and checksum, 4 bytes
    // each.
    png.reserve(png.size() + 3 * 12 + ihdr.size() + idat.size());
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", {});
    return png;
}

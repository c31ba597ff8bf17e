// Every PNG row filter (none, sub, up, average, Paeth) at every colour type
// and bit depth the decoder reads. libspng's SIMD filters take over from its
// plain ones at 3 and 4 bytes a pixel, each with its own tail; the same
// samples written unfiltered decode through no filter arithmetic at all, so
// the two files must give the same pixels, by either way of reading.
#include "codec/picture/png_decoder.h"
#include "support/png_chunks.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Format {
    const char* name;
    std::uint8_t colourType; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::uint8_t depth;
    int channels;
};

const Format Formats[] = {
    {"grey 1", 0, 1, 1},         {"grey 2", 0, 2, 1},    {"grey 4", 0, 4, 1},
    {"grey 8", 0, 8, 1},         {"grey 16", 0, 16, 1},  {"RGB 8", 2, 8, 3},
    {"RGB 16", 2, 16, 3},        {"palette 1", 3, 1, 1}, {"palette 2", 3, 2, 1},
    {"palette 4", 3, 4, 1},      {"palette 8", 3, 8, 1}, {"grey alpha 8", 4, 8, 2},
    {"grey alpha 16", 4, 16, 2}, {"RGBA 8", 6, 8, 4},    {"RGBA 16", 6, 16, 4},
};

// Row filters by row: one filter throughout, or all five in turn.
constexpr int Mixed = -1;
const int FilterChoices[] = {0, 1, 2, 3, 4, Mixed};

std::size_t rowBytes(const Format& f, int width) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(f.channels) * f.depth + 7) /
           8;
}

std::size_t bytesPerPixel(const Format& f) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(f.channels) * f.depth / 8);
}

// Samples from a fixed sequence with runs and smooth stretches among them,
// so that every filter meets small and large differences.
Bytes samples(std::size_t count, std::uint32_t seed) {
    Bytes out(count);
    std::uint32_t s = seed;
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        s = s * 1103515245u + 12345u;
        const std::uint32_t v = s >> 8;
        last = v % 3 == 0   ? last
               : v % 3 == 1 ? static_cast<std::uint8_t>(last + (v >> 8) % 5)
                            : static_cast<std::uint8_t>(v >> 12);
        out[i] = last;
    }
    return out;
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The row as the filter writes it, from the raw row and the raw row above.
Bytes filtered(int filter, const Bytes& row, const Bytes& above, std::size_t bpp) {
    Bytes out(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = above[i];
        const int c = i >= bpp ? above[i - bpp] : 0;
        const int predicted = filter == 1   ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) / 2
                              : filter == 4 ? paeth(a, b, c)
                                            : 0;
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
    }
    return out;
}

using png_chunks::putBe32;
using png_chunks::putChunk;

// A PNG of `width` x `height` in the format, its samples from `seed`, rows
// filtered by `filter`; a palette picture has a full palette whose alphas
// straddle the mask's threshold.
Bytes makePng(const Format& f, int width, int height, int filter, std::uint32_t seed) {
    const std::size_t stride = rowBytes(f, width);
    const std::size_t bpp = bytesPerPixel(f);
    const Bytes raw = samples(stride * static_cast<std::size_t>(height), seed);
    Bytes data;
    Bytes above(stride, 0);
    for (int y = 0; y < height; ++y) {
        const Bytes row(raw.begin() + static_cast<std::ptrdiff_t>(stride * y),
                        raw.begin() + static_cast<std::ptrdiff_t>(stride * (y + 1)));
        const int rowFilter = filter == Mixed ? y % 5 : filter;
        data.push_back(static_cast<std::uint8_t>(rowFilter));
        const Bytes out = filtered(rowFilter, row, above, bpp);
        data.insert(data.end(), out.begin(), out.end());
        above = row;
    }
    uLongf packed = compressBound(static_cast<uLong>(data.size()));
    Bytes idat(packed);
    EXPECT_EQ(compress(idat.data(), &packed, data.data(), static_cast<uLong>(data.size())), Z_OK);
    idat.resize(packed);

    Bytes ihdr;
    putBe32(ihdr, static_cast<std::uint32_t>(width));
    putBe32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {f.depth, f.colourType, 0, 0, 0});
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", ihdr);
    if (f.colourType == 3) {
        const std::size_t entries = std::size_t{1} << f.depth;
        putChunk(png, "PLTE", samples(3 * entries, seed + 1));
        putChunk(png, "tRNS", samples(entries, seed + 2));
    }
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", {});
    return png;
}

// Every pixel as R, G, B, A from the row-by-row reading.
class CollectedRows : public PictureRows {
public:
    void begin(int width, int height) override {
        width_ = width;
        rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    }
    void pixels(int y, const std::uint8_t* row, int x0, int dx) override {
        for (int x = x0; x < width_; x += dx)
            for (int i = 0; i < 4; ++i)
                rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x)) *
                         4 +
                     static_cast<std::size_t>(i)] =
                    row[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(i)];
    }
    std::vector<std::uint8_t> rgba;

private:
    int width_ = 0;
};

std::vector<std::uint8_t> streamed(const Bytes& png) {
    CollectedRows rows;
    streamPng(ByteSource(png), rows);
    return rows.rgba;
}

// Widths around the SIMD filters' 16-byte steps at every pixel size.
const int Widths[] = {1, 2, 5, 16, 37};
constexpr int Height = 12;

TEST(PngFilters, EveryFilterDecodesAsTheSameSamplesUnfiltered) {
    std::uint32_t seed = 1;
    for (const Format& f : Formats)
        for (const int width : Widths) {
            ++seed;
            const Bytes plain = makePng(f, width, Height, 0, seed);
            const KeptPicture expected = decodePng(ByteSource(plain), 64);
            const std::vector<std::uint8_t> expectedRows = streamed(plain);
            for (const int filter : FilterChoices) {
                const Bytes png = makePng(f, width, Height, filter, seed);
                const std::string what = std::string(f.name) + ", " + std::to_string(width) +
                                         " wide, filter " +
                                         (filter == Mixed ? "by row" : std::to_string(filter));
                const KeptPicture whole = decodePng(ByteSource(png), 64);
                EXPECT_EQ(whole.colours, expected.colours) << what;
                EXPECT_EQ(whole.mask, expected.mask) << what;
                EXPECT_EQ(streamed(png), expectedRows) << what;
            }
        }
}

// The unfiltered file itself against samples worked out here, for the
// formats whose samples are the pixels' bytes.
TEST(PngFilters, UnfilteredEightBitRgbAndRgbaAreTheirSamples) {
    for (const Format& f : {Formats[5], Formats[13]}) {
        const int width = 37;
        const Bytes raw = samples(rowBytes(f, width) * Height, 99);
        const std::vector<std::uint8_t> rgba = streamed(makePng(f, width, Height, 0, 99));
        for (std::size_t p = 0; p < static_cast<std::size_t>(width) * Height; ++p) {
            const std::size_t in = p * static_cast<std::size_t>(f.channels);
            const std::uint8_t alpha = f.channels == 4 ? raw[in + 3] : 255;
            const std::uint8_t want[] = {raw[in], raw[in + 1], raw[in + 2], alpha};
            for (std::size_t i = 0; i < 4; ++i)
                ASSERT_EQ(rgba[p * 4 + i], want[i]) << f.name << ", pixel " << p;
        }
    }
}

} // namespace

// The PNG decoder's two ways of reading: a small picture decoded whole in one
// call, anything else row by row. Both must keep the same pixels and report
// the same faults; the pictures are made here, so their sizes can straddle
// the point where one way gives over to the other.
#include "codec/picture/png_decoder.h"
#include "support/png_chunks.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Alpha steps over 127 and 128, either side of the mask's threshold.
Rgba pixelAt(int x, int y) {
    static constexpr std::uint8_t Alphas[] = {0, 127, 128, 255};
    return {static_cast<std::uint8_t>(x * 7 + y * 3), static_cast<std::uint8_t>(x ^ y),
            static_cast<std::uint8_t>(x + 2 * y), Alphas[(x + y) % 4]};
}

using png_chunks::putBe32;
using png_chunks::putChunk;

// An 8-bit RGBA PNG, not interlaced, every row unfiltered.
Bytes makePng(int width, int height) {
    Bytes ihdr;
    putBe32(ihdr, static_cast<std::uint32_t>(width));
    putBe32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixelAt(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes idat(packedSize);
    EXPECT_EQ(compress(idat.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    idat.resize(packedSize);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", {});
    return png;
}

void expectPixels(const Bytes& png, int width, int height) {
    const KeptPicture p = decodePng(ByteSource(png), 32);
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    ASSERT_EQ(p.colours.width(), std::min(width, 32));
    ASSERT_EQ(p.colours.height(), std::min(height, 32));
    for (int y = 0; y < p.colours.height(); ++y)
        for (int x = 0; x < p.colours.width(); ++x) {
            const Rgba e = pixelAt(x, y);
            ASSERT_EQ(p.colours.at(x, y), RGB(e.r, e.g, e.b))
                << width << " x " << height << " at " << x << ", " << y;
            ASSERT_EQ(p.mask.at(x, y), e.a < 128 ? White : Black)
                << width << " x " << height << " at " << x << ", " << y;
        }
}

std::string faultOf(const Bytes& png) {
    try {
        (void)decodePng(ByteSource(png), 32, "image 1");
    } catch (const DecodeFault& f) {
        return f.what;
    }
    return "no fault";
}

TEST(PngWays, KeepTheSamePixels) {
    // Whole: narrower than kept, exactly kept, wider than kept (rows longer
    // than the kept part), and exactly at the size limit of a whole decode.
    // Row by row: one column over that limit, a row taller than kept, and
    // short but far too wide to hold whole.
    const std::pair<int, int> sizes[] = {{1, 1},    {5, 3},    {32, 32}, {100, 20},
                                         {512, 32}, {513, 32}, {32, 33}, {3000, 2}};
    for (const auto& [w, h] : sizes)
        expectPixels(makePng(w, h), w, h);
}

TEST(PngWays, ReportTheSameFault) {
    // Cut a quarter into the image data: once a picture decoded whole, once
    // one read row by row (a row more than is kept).
    for (int height : {32, 33}) {
        Bytes png = makePng(40, height);
        const std::size_t idatLength = std::size_t{png[33]} << 24 | std::size_t{png[34]} << 16 |
                                       std::size_t{png[35]} << 8 | png[36];
        png.resize(8 + 25 + 8 + idatLength / 4); // signature, IHDR, IDAT's length and type
        EXPECT_EQ(faultOf(png), "the PNG data of image 1 is damaged or cut short (end of stream)")
            << height;
    }
}

} // namespace

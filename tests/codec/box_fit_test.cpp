// The box filter behind kilnconv --fit, against a floating-point reference
// and hand-worked means, and each streamed format's rows fed into it.
#include "codec/picture/picture_decoder.h"
#include "codec/scale/box_fit.h"
#include "codec/scale/fit_picture.h"
#include "iconfile/icon_test_files.h"
#include "support/box_fit_reference.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using box_reference::Rgba;

namespace {

std::vector<Rgba> rgbaOf(const MaskedPicture& p) {
    std::vector<Rgba> out;
    for (int y = 0; y < p.side(); ++y)
        for (int x = 0; x < p.side(); ++x) {
            const Colour c = p.colours.at(x, y);
            out.push_back(p.transparent(x, y) ? Rgba{}
                                              : Rgba{static_cast<std::uint8_t>(redOf(c)),
                                                     static_cast<std::uint8_t>(greenOf(c)),
                                                     static_cast<std::uint8_t>(blueOf(c)), 255});
        }
    return out;
}

// The picture through BoxFit, fed whole rows.
std::vector<MaskedPicture> fitted(const std::vector<Rgba>& src, int w, int h,
                                  const std::vector<int>& sizes) {
    BoxFit fit(w, h, sizes);
    for (int y = 0; y < h; ++y)
        fit.addPixels(y, &src[static_cast<std::size_t>(y * w)].r);
    return fit.pictures();
}

// Colours that differ by place, alpha through every band: opaque, kept
// (128 and over), dropped and zero.
std::vector<Rgba> varied(int w, int h) {
    std::vector<Rgba> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t alphas[] = {255, 255, 200, 128, 127, 60, 0, 255, 255};
            p.push_back({static_cast<std::uint8_t>((37 * x + 11 * y) % 256),
                         static_cast<std::uint8_t>((255 - 9 * y + 5 * x) % 256),
                         static_cast<std::uint8_t>((23 * (x ^ y)) % 256),
                         alphas[(x * 7 + y * 3) % 9]});
        }
    return p;
}

TEST(BoxFit, ThreeByThreeToTwoByTwoWeighsThePartlyCoveredPixels) {
    // Each output pixel covers 1.5 x 1.5 pixels: one whole, two halves and a
    // quarter. Top-left red: (0 + 100 / 2 + 40 / 2 + 140 / 4) / 2.25 = 46.67.
    const std::uint8_t reds[] = {0, 100, 200, 40, 140, 240, 80, 180, 255};
    std::vector<Rgba> src;
    for (const std::uint8_t r : reds)
        src.push_back({r, 0, 0, 255});
    const std::vector<Rgba> out = rgbaOf(fitted(src, 3, 3, {2})[0]);
    EXPECT_EQ(out[0].r, 47);
    // Bottom-right: (140 / 4 + 240 / 2 + 180 / 2 + 255) / 2.25 = 222.22.
    EXPECT_EQ(out[3].r, 222);
    EXPECT_EQ(out, box_reference::fit(src, 3, 3, 2));
}

TEST(BoxFit, ATransparentPixelAddsNoColour) {
    // Two opaque blue pixels and two transparent red ones: alpha 127.5 rounds
    // to 128 and stays; straight means would make it purple.
    const std::vector<Rgba> half = {
        {0, 0, 255, 255}, {255, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 255}};
    EXPECT_EQ(rgbaOf(fitted(half, 2, 2, {1})[0]), (std::vector<Rgba>{{0, 0, 255, 255}}));
    // One opaque of four: alpha 64, transparent.
    const std::vector<Rgba> quarter = {
        {0, 0, 255, 255}, {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}};
    EXPECT_EQ(rgbaOf(fitted(quarter, 2, 2, {1})[0]), (std::vector<Rgba>{Rgba{}}));
    // Partial alpha weighs the colour: (255 * 128 + 0 * 3 * 255) / (128 + 765).
    const std::vector<Rgba> weighed = {
        {255, 0, 0, 128}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    EXPECT_EQ(rgbaOf(fitted(weighed, 2, 2, {1})[0]), (std::vector<Rgba>{{37, 0, 218, 255}}));
}

TEST(BoxFit, EverySizeMatchesTheReference) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{3, 3},   {5, 5}, {7, 3}, {3, 7},   {40, 40},
                          {33, 20}, {1, 1}, {1, 9}, {100, 37}};
    const std::vector<int> sizes = {1, 2, 3, 16, 24, 32, 48};
    for (const Case c : cases) {
        const std::vector<Rgba> src = varied(c.w, c.h);
        const std::vector<MaskedPicture> out = fitted(src, c.w, c.h, sizes);
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            EXPECT_EQ(rgbaOf(out[k]), box_reference::fit(src, c.w, c.h, sizes[k]))
                << c.w << " x " << c.h << " to " << sizes[k];
            // The mean alpha itself stays, for the 32-bit images of a set.
            std::vector<std::uint8_t> alpha;
            for (const Rgba p : box_reference::fitKeepingAlpha(src, c.w, c.h, sizes[k]))
                alpha.push_back(p.a);
            EXPECT_EQ(alphaOf(out[k]), alpha) << c.w << " x " << c.h << " to " << sizes[k];
        }
    }
}

TEST(BoxFit, ANonSquarePictureIsCentredOnTransparency) {
    // 4 x 2 opaque into 4: rows 1 and 2 hold it, rows 0 and 3 stay clear.
    const std::vector<Rgba> wide(8, Rgba{10, 20, 30, 255});
    const std::vector<Rgba> out = rgbaOf(fitted(wide, 4, 2, {4})[0]);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out[static_cast<std::size_t>(y * 4 + x)],
                      ((y == 1 || y == 2) ? Rgba{10, 20, 30, 255} : Rgba{}))
                << x << "," << y;
    // 2 x 8 into 4: the columns 1 and 2 hold it, each pixel half a column
    // (the picture starts 3 pixels in, halfway through column 1).
    const std::vector<Rgba> tall(16, Rgba{10, 20, 30, 255});
    const std::vector<Rgba> narrow = rgbaOf(fitted(tall, 2, 8, {4})[0]);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(narrow[static_cast<std::size_t>(y * 4 + x)],
                      ((x == 1 || x == 2) ? Rgba{10, 20, 30, 255} : Rgba{}))
                << x << "," << y;
}

TEST(BoxFit, AnExactEnlargementComesBackPixelForPixel) {
    struct Case {
        int side, k;
    };
    for (const Case c :
         {Case{32, 8}, Case{16, 2}, Case{24, 4}, Case{48, 5}, Case{32, 3}, Case{7, 11}}) {
        const std::vector<Rgba> small = varied(c.side, c.side);
        const int big = c.side * c.k;
        const std::vector<Rgba> large = box_reference::repeated(small, c.side, c.k);
        std::vector<Rgba> expected;
        for (const Rgba p : small)
            expected.push_back(p.a < 128 ? Rgba{} : Rgba{p.r, p.g, p.b, 255});
        EXPECT_EQ(rgbaOf(fitted(large, big, big, {c.side})[0]), expected)
            << c.side << " enlarged " << c.k << " times";
    }
}

TEST(BoxFit, PixelsArriveInAnyOrderAndStep) {
    // As an interlaced picture's passes give them: every other pixel of each
    // row, odd rows first.
    const std::vector<Rgba> src = varied(9, 6);
    BoxFit fit(9, 6, std::vector<int>{4});
    for (int start : {1, 0})
        for (int y = 5; y >= 0; --y)
            fit.addPixels(y, &src[static_cast<std::size_t>(y * 9)].r, start, 2);
    EXPECT_EQ(rgbaOf(fit.pictures()[0]), box_reference::fit(src, 9, 6, 4));
}

// A picture file as Qt reads it, row by row from the top.
std::vector<Rgba> qtPixels(const std::string& path, int& w, int& h) {
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    w = image.width();
    h = image.height();
    std::vector<Rgba> src;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            src.push_back({static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                           static_cast<std::uint8_t>(qBlue(c)),
                           static_cast<std::uint8_t>(qAlpha(c))});
        }
    return src;
}

std::optional<FittedPicture> fitFile(const std::string& path, const std::vector<int>& sizes,
                                     KilnError& error) {
    const std::optional<ByteSource> source = ByteSource::openFile(path, error);
    if (!source)
        return std::nullopt;
    return fitPictureSource(*source, path, sizes, error);
}

TEST(FitPicture, EachStreamedFormatGivesThePixelsQtReads) {
    // Interlaced PNG (pass by pass), bottom-up and top-down BMP, run-length
    // BMP, 32-bit BMP with alpha, baseline and progressive JPEG, a GIF frame
    // placed on a larger screen. Left out where Qt reads otherwise than the
    // decoders do: 16-bit BMPs (Qt widens 5-bit channels by shifting, not
    // scaling) and pixels that a run-length delta skips (opaque to Qt).
    const std::vector<int> sizes = {16, 32, 20, 64};
    for (const char* name :
         {"png_interlaced_48x40.png", "pattern_100x80.bmp", "bmp_topdown.bmp", "bmp_rle8.bmp",
          "bmp_32bit_alpha.bmp", "jpeg_baseline_100x120.jpg", "jpeg_progressive_100x120.jpg",
          "jpeg_grey.jpg", "gif_offset.gif", "pattern.gif"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(KILN_TEST_DATA) + "/valid/" + name;
        int w = 0, h = 0;
        const std::vector<Rgba> src = qtPixels(path, w, h);
        ASSERT_FALSE(src.empty());
        KilnError error;
        const auto out = fitFile(path, sizes, error);
        ASSERT_TRUE(out) << error.message();
        EXPECT_TRUE(out->hotSpots.empty());
        for (std::size_t k = 0; k < sizes.size(); ++k)
            EXPECT_EQ(rgbaOf(out->squares[k]), box_reference::fit(src, w, h, sizes[k])) << sizes[k];
    }
}

TEST(FitPicture, StreamedRowsGiveWhatTheWholeDecodeGives) {
    // Where Qt reads otherwise, and for a delta that skips rows and ends a
    // line early (bmp_rle4), the picture's own decoder read whole, with its
    // transparency all or nothing, is the reference.
    const std::vector<int> sizes = {16, 32, 20, 64};
    for (const char* name :
         {"bmp_rle4.bmp", "bmp_16bit_565.bmp", "bmp_16bit_4444_alpha.bmp", "bmp_os2_4bit.bmp",
          "jpeg_cmyk.jpg", "gif_two_frames.gif", "gif_local_table.gif"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(KILN_TEST_DATA) + "/valid/" + name;
        KilnError error;
        const auto whole = decodePictureFile(path, error, static_cast<int>(MaxPictureSide));
        ASSERT_TRUE(whole) << error.message();
        const auto out = fitFile(path, sizes, error);
        ASSERT_TRUE(out) << error.message();
        EXPECT_EQ(out->squares, fitBitmap(whole->topLeft, sizes));
    }
}

// A 32-bit BMP, bottom-up, of `rows` (top first) as B, G, R, A.
Bytes bmp32(const std::vector<std::vector<Rgba>>& rows) {
    const auto w = static_cast<std::uint32_t>(rows.front().size());
    const auto h = static_cast<std::uint32_t>(rows.size());
    Bytes b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    b.push_back('B');
    b.push_back('M');
    u32(54 + w * h * 4);
    u32(0);
    u32(54);
    for (const std::uint32_t v : {40u, w, h})
        u32(v);
    u16(1);
    u16(32);
    for (int i = 0; i < 6; ++i)
        u32(0);
    for (std::size_t y = rows.size(); y-- > 0;)
        for (const Rgba p : rows[y])
            b.insert(b.end(), {p.b, p.g, p.r, p.a});
    return b;
}

TEST(FitPicture, A32BitBmpUsesItsAlphaOnlyWhenSomePixelHasAny) {
    // The bottom rows, read first, have alpha 0 throughout; the top ones
    // carry alpha. Under the alpha the bottom is transparent, however late
    // the alpha shows. With every alpha byte 0 the picture is opaque.
    const int w = 7;
    std::vector<std::vector<Rgba>> rows;
    for (int y = 0; y < 9; ++y) {
        std::vector<Rgba> row;
        for (int x = 0; x < w; ++x)
            row.push_back({static_cast<std::uint8_t>(30 * x), static_cast<std::uint8_t>(25 * y),
                           200, static_cast<std::uint8_t>(y < 4 ? 40 * x + 15 : 0)});
        rows.push_back(row);
    }
    std::vector<Rgba> src, opaque;
    for (const auto& row : rows)
        for (const Rgba p : row) {
            src.push_back(p);
            opaque.push_back({p.r, p.g, p.b, 255});
        }
    const std::vector<int> sizes = {3, 4, 9, 18};
    KilnError error;
    const Bytes withAlpha = bmp32(rows);
    const auto out = fitPictureSource(ByteSource(withAlpha), "alpha.bmp", sizes, error);
    ASSERT_TRUE(out) << error.message();
    for (std::size_t k = 0; k < sizes.size(); ++k)
        EXPECT_EQ(rgbaOf(out->squares[k]), box_reference::fit(src, w, 9, sizes[k])) << sizes[k];

    for (auto& row : rows)
        for (Rgba& p : row)
            p.a = 0;
    const Bytes noAlpha = bmp32(rows);
    const auto flat = fitPictureSource(ByteSource(noAlpha), "flat.bmp", sizes, error);
    ASSERT_TRUE(flat) << error.message();
    for (std::size_t k = 0; k < sizes.size(); ++k)
        EXPECT_EQ(rgbaOf(flat->squares[k]), box_reference::fit(opaque, w, 9, sizes[k])) << sizes[k];
}

TEST(FitPicture, ADamagedPngIsAnInvalidPicture) {
    const std::string path = std::string(KILN_TEST_DATA) + "/valid/pattern.png";
    Bytes bytes = testicons::readBytes(path);
    bytes.resize(bytes.size() / 2);
    const ByteSource source(bytes);
    KilnError error;
    const std::vector<int> sizes = {32};
    EXPECT_FALSE(fitPictureSource(source, "cut.png", sizes, error));
    EXPECT_EQ(error.number, error_code::InvalidPicture) << error.message();
    EXPECT_NE(error.message().find("cut.png"), std::string::npos) << error.message();
}

} // namespace

// The alpha plane the readers keep: a picture's own straight alpha beside its
// colours and mask. The files are made at test time by other programs
// (support/soft_alpha.h), with soft shadows, opaque pixels of the editor's
// transparent grey and coloured pixels under alpha 0, and Pillow's reading of
// the same file is what every pixel must be, alpha included.
#include "codec/bytes/byte_source.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/gif_decoder.h"
#include "codec/picture/masked_picture.h"
#include "codec/picture/picture_decoder.h"
#include "codec/picture/png_decoder.h"
#include "support/pillow.h"
#include "support/soft_alpha.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using set_design::Rgba;
using testfiles::readBytes;
using testfiles::TempFolder;

// The picture's pixels as R, G, B and its alpha, row by row from the top.
std::vector<Rgba> rgbaOf(const Bitmap& colours, const std::vector<std::uint8_t>& alpha) {
    std::vector<Rgba> out;
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x) {
            const Colour c = colours.at(x, y);
            const std::size_t i = static_cast<std::size_t>(y) * colours.width() + x;
            out.push_back({static_cast<std::uint8_t>(redOf(c)),
                           static_cast<std::uint8_t>(greenOf(c)),
                           static_cast<std::uint8_t>(blueOf(c)),
                           i < alpha.size() ? alpha[i] : std::uint8_t{0}});
        }
    return out;
}

// The mask is White exactly where the alpha is below 128.
void expectMaskFollowsAlpha(const Bitmap& mask, const std::vector<std::uint8_t>& alpha) {
    ASSERT_EQ(alpha.size(), mask.pixels().size());
    for (std::size_t i = 0; i < alpha.size(); ++i)
        ASSERT_EQ(mask.pixels()[i], alpha[i] < 128 ? White : Black) << "pixel " << i;
}

TEST(PictureAlpha, AlphaAtAndSoftAlphaReadTheMaskWhenThereIsNoAlpha) {
    MaskedPicture p{Bitmap(2, 1, RGB(1, 2, 3)), Bitmap(2, 1, Black)};
    p.mask.at(1, 0) = White;
    EXPECT_EQ(alphaAt(p, 0, 0), 255);
    EXPECT_EQ(alphaAt(p, 1, 0), 0);
    EXPECT_FALSE(hasSoftAlpha(p));
    EXPECT_EQ(alphaOf(p), (std::vector<std::uint8_t>{255, 0}));

    struct Case {
        const char* what;
        std::vector<std::uint8_t> alpha;
        bool soft;
    };
    const Case cases[] = {
        {"all or nothing, as the mask", {255, 0, 0, 255}, false},
        {"a value between", {255, 0, 64, 255}, true},
        {"just above the cut", {255, 0, 0, 128}, true},
    };
    for (const Case& c : cases) {
        const MaskedPicture q = pictureWithAlpha(Bitmap(2, 2, RGB(9, 8, 7)), c.alpha);
        expectMaskFollowsAlpha(q.mask, c.alpha);
        EXPECT_EQ(hasSoftAlpha(q), c.soft) << c.what;
        EXPECT_EQ(q.colours, Bitmap(2, 2, RGB(9, 8, 7))) << "colours under alpha 0 stay";
        EXPECT_EQ(alphaAt(q, 0, 1), c.alpha[2]) << c.what;
    }
    // An alpha that disagrees with the mask says more than the mask.
    MaskedPicture odd = pictureWithAlpha(Bitmap(1, 1), {255});
    odd.mask.at(0, 0) = White;
    EXPECT_TRUE(hasSoftAlpha(odd));
}

TEST(PictureAlpha, EqualityIncludesTheAlpha) {
    const MaskedPicture a = pictureWithAlpha(Bitmap(2, 1), {255, 200});
    const MaskedPicture b = pictureWithAlpha(Bitmap(2, 1), {255, 201});
    EXPECT_EQ(a.mask, b.mask);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, pictureWithAlpha(Bitmap(2, 1), {255, 200}));
}

// Every image of an icon made by ImageMagick (32-bit bitmap entries) and by
// Pillow (PNG entries), each drawn at its own size, as Pillow reads it.
TEST(PictureAlpha, IconReaderKeepsEveryImagesAlphaAsOtherReadersDo) {
    struct Case {
        const char* what;
        bool (*make)(const TempFolder&, const std::string&, const std::vector<int>&, int);
        std::vector<int> sides;
    };
    const Case cases[] = {
        {"ImageMagick, bitmap entries", soft_alpha::magickIcon, {16, 24, 32, 48}},
        {"Pillow, PNG entries", soft_alpha::pillowPngIcon, {16, 32, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        if (!c.make(dir, "soft.ico", c.sides, 0))
            GTEST_SKIP() << "ImageMagick or python3-pil is missing";
        const Bytes file = readBytes(dir.file("soft.ico"));
        KilnError error;
        const std::optional<std::vector<IconImage>> images =
            ReadIconImages(file, "soft.ico", error);
        ASSERT_TRUE(images) << error.fault;
        ASSERT_EQ(images->size(), c.sides.size());
        for (const IconImage& image : *images) {
            const int side = image.width();
            SCOPED_TRACE(side);
            const std::optional<PillowImage> want = readWithPillow(dir.file("soft.ico"), side);
            ASSERT_TRUE(want);
            ASSERT_FALSE(image.alpha.empty());
            EXPECT_EQ(differingPixels(rgbaOf(image.colours, image.alpha), want->pixels), 0u);
            expectMaskFollowsAlpha(image.mask, image.alpha);
            EXPECT_TRUE(hasSoftAlpha(image.masked()));
        }
    }
}

// Images without an alpha of their own keep none: their mask says it all.
TEST(PictureAlpha, ImagesWithoutAlphaKeepNone) {
    for (const char* name : {"magick_palette.ico", "favicon_masks_left_out.ico"}) {
        const Bytes file = readBytes(std::string(KILN_TEST_DATA) + "/valid/" + name);
        KilnError error;
        const std::optional<std::vector<IconImage>> images = ReadIconImages(file, name, error);
        ASSERT_TRUE(images) << error.fault;
        for (const IconImage& image : *images) {
            if (image.bitCount == 32)
                expectMaskFollowsAlpha(image.mask, image.alpha);
            else
                EXPECT_TRUE(image.alpha.empty()) << name;
        }
    }
}

TEST(PictureAlpha, PngAndGifDecodersKeepTheirAlpha) {
    TempFolder dir;
    if (!soft_alpha::png(dir.file("soft.png"), 40))
        GTEST_SKIP() << "python3-pil is missing";
    const Bytes png = readBytes(dir.file("soft.png"));
    const KeptPicture p = decodePng(ByteSource(png), 64, "soft.png");
    ASSERT_TRUE(p.alphaUsed);
    EXPECT_EQ(
        differingPixels(rgbaOf(p.colours, p.alpha), readWithPillow(dir.file("soft.png"))->pixels),
        0u);
    expectMaskFollowsAlpha(p.mask, p.alpha);
    KilnError error;
    const std::optional<DecodedPicture> decoded = decodePicture(png, "soft.png", error, 64);
    ASSERT_TRUE(decoded) << error.fault;
    EXPECT_EQ(decoded->masked, (MaskedPicture{p.colours, p.mask, p.alpha}));

    // A GIF's transparency is all or nothing.
    const Bytes gif = readBytes(std::string(KILN_TEST_DATA) + "/valid/pattern.gif");
    const KeptPicture g = decodeGif(ByteSource(gif), 32);
    ASSERT_TRUE(g.alphaUsed);
    expectMaskFollowsAlpha(g.mask, g.alpha);
    EXPECT_EQ(g.alpha.front(), 255);
    EXPECT_EQ(g.alpha.back(), 0);
}

} // namespace

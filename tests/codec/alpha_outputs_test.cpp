// A picture's own alpha through the writers and the set rules, and through
// kilnconv into every 32-bit output: the sets, PNG pictures and --fit. What
// the files hold is read back by Pillow; what the scaled sizes should hold is
// worked out here in floating point from the rules as the headers state them.
// The one-image types keep the editor's rule (alpha cut at 128, the grey
// RGB(197,197,197) transparent).
#include "codec/icon/icon_set_writer.h"
#include "codec/picture/masked_picture.h"
#include "codec/scale/box_fit.h"
#include "codec/scale/set_scaling.h"
#include "support/kilnconv.h"
#include "support/pillow.h"
#include "support/soft_alpha.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using set_design::Rgba;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

constexpr Colour Grey = RGB(197, 197, 197);

// Every pixel its own colour; alpha of every value, soft ones below and
// above 128 among them; the grey opaque in places and colours under alpha 0.
MaskedPicture softPicture(int side) {
    Bitmap colours(side, side);
    std::vector<std::uint8_t> alpha;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int k = (x * 7 + y * 3) % 11;
            colours.at(x, y) = k == 0 ? Grey : RGB(x * 3 % 256, y * 5 % 256, (x * y + 9) % 256);
            alpha.push_back(k == 0 ? 255 : k < 3 ? 0 : static_cast<std::uint8_t>(23 * k + x % 3));
        }
    return pictureWithAlpha(colours, alpha);
}

std::vector<Rgba> rgbaOf(const MaskedPicture& p) {
    std::vector<Rgba> out;
    for (int y = 0; y < p.colours.height(); ++y)
        for (int x = 0; x < p.colours.width(); ++x) {
            const Colour c = p.colours.at(x, y);
            out.push_back({static_cast<std::uint8_t>(redOf(c)),
                           static_cast<std::uint8_t>(greenOf(c)),
                           static_cast<std::uint8_t>(blueOf(c)), alphaAt(p, x, y)});
        }
    return out;
}

// 2 x 2 blocks of an n x n picture (rows from the top) reduced by the alpha
// rule of set_scaling.h, in floating point: the mean alpha, and the colours'
// mean weighted by alpha, each rounded half up; black where no pixel shows.
std::vector<Rgba> halvedByAlpha(const std::vector<Rgba>& px, int n) {
    std::vector<Rgba> out;
    auto round = [](double v) { return static_cast<std::uint8_t>(std::floor(v + 0.5)); };
    for (int y = 0; y < n / 2; ++y)
        for (int x = 0; x < n / 2; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgba p = px[static_cast<std::size_t>((2 * y + dy) * n + 2 * x + dx)];
                    a += p.a;
                    r += p.r * double(p.a);
                    g += p.g * double(p.a);
                    b += p.b * double(p.a);
                }
            out.push_back(a == 0 ? Rgba{0, 0, 0, 0}
                                 : Rgba{round(r / a), round(g / a), round(b / a), round(a / 4)});
        }
    return out;
}

// The bit of the AND mask at (x, y) of image `index` of an icon file made of
// bitmap entries, read from the published layout.
bool andMaskBit(const Bytes& file, int index, int n, int x, int y) {
    auto le32 = [&](std::size_t at) {
        return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8 |
               std::uint32_t{file[at + 2]} << 16 | std::uint32_t{file[at + 3]} << 24;
    };
    const std::size_t image = le32(6 + 16 * static_cast<std::size_t>(index) + 12);
    const std::size_t maskAt = image + 40 + 4 * static_cast<std::size_t>(n) * n;
    const std::size_t stride = (static_cast<std::size_t>(n) + 31) / 32 * 4;
    const std::uint8_t byte = file[maskAt + (n - 1 - y) * stride + x / 8];
    return (byte >> (7 - x % 8)) & 1;
}

TEST(AlphaOutputs, SetWriterWritesEveryPixelAndItsAlphaAsTheyAre) {
    if (!havePillow())
        GTEST_SKIP() << "python3-pil is not installed";
    const std::vector<SetImage> images = {
        {softPicture(20), {}, false}, {softPicture(32), {}, false}, {softPicture(48), {}, true}};
    TempFolder dir;
    const Bytes file = iconSetBytes(images, OutputKind::IconSet);
    writeBytes(dir.file("soft.ico"), file);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const MaskedPicture& p = images[i].picture;
        SCOPED_TRACE(p.side());
        const std::optional<PillowImage> read = readWithPillow(dir.file("soft.ico"), p.side());
        ASSERT_TRUE(read);
        EXPECT_EQ(differingPixels(read->pixels, rgbaOf(p)), 0u);
        if (images[i].png)
            continue;
        int wrong = 0;
        for (int y = 0; y < p.side(); ++y)
            for (int x = 0; x < p.side(); ++x)
                wrong += andMaskBit(file, static_cast<int>(i), p.side(), x, y) !=
                         (alphaAt(p, x, y) < 128);
        EXPECT_EQ(wrong, 0) << "the AND mask is set where alpha is below 128";
    }
}

TEST(AlphaOutputs, SetRulesScaleTheAlphaWithTheColours) {
    const MaskedPicture design = softPicture(32);
    EXPECT_EQ(rgbaOf(scaledPicture(design, 16)), halvedByAlpha(rgbaOf(design), 32));
    EXPECT_EQ(scaledPicture(design, 32), design);

    // Every other size takes design pixels whole: each pixel's colour and
    // alpha are those of the design pixel of that colour (every colour but
    // the grey is one pixel's).
    std::map<Colour, std::uint8_t> alphaOfColour;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (design.colours.at(x, y) != Grey)
                alphaOfColour[design.colours.at(x, y)] = alphaAt(design, x, y);
    for (const int size : {20, 24, 48, 64, 256}) {
        const MaskedPicture scaled = scaledPicture(design, size);
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Colour c = scaled.colours.at(x, y);
                const std::uint8_t a = alphaAt(scaled, x, y);
                wrong += c == Grey ? a != 255 : alphaOfColour.at(c) != a;
                wrong += scaled.transparent(x, y) != (a < 128);
            }
        EXPECT_EQ(wrong, 0) << size;
        if (size == 64) {
            EXPECT_EQ(alphaAt(scaled, 13, 7), alphaAt(design, 6, 3));
        }
    }

    // With alpha 0 and 255 alone the mask and opaque colours are the
    // editor's 16 x 16 view; the alpha keeps what the mask cuts (64 for one
    // opaque pixel of four).
    Bitmap keyed(32, 32);
    std::vector<std::uint8_t> binary;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool clear = (x * 3 + y * 5) % 7 < 3;
            keyed.at(x, y) = clear ? TransparentColor : RGB(x * 8, y * 8, 40);
            binary.push_back(clear ? 0 : 255);
        }
    const MaskedPicture viaAlpha = scaledPicture(pictureWithAlpha(keyed, binary), 16);
    const MaskedPicture viaMask = scaledDesign(keyed, 16);
    EXPECT_EQ(viaAlpha.mask, viaMask.mask);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int shown = 0;
            for (int k = 0; k < 4; ++k)
                shown += keyed.at(2 * x + k % 2, 2 * y + k / 2) != TransparentColor;
            EXPECT_EQ(alphaAt(viaAlpha, x, y), (shown * 255 + 2) / 4);
            if (!viaMask.transparent(x, y)) {
                EXPECT_EQ(viaAlpha.colours.at(x, y), viaMask.colours.at(x, y));
            }
        }
}

TEST(AlphaOutputs, BoxFitKeepsSoftAlpha) {
    const MaskedPicture source = softPicture(64);
    const std::vector<int> sizes{32};
    const MaskedPicture fitted = fitMasked(source, sizes).front();
    ASSERT_FALSE(fitted.alpha.empty());
    // Premultiplied means over 2 x 2 blocks are the alpha rule's.
    EXPECT_EQ(rgbaOf(fitted), halvedByAlpha(rgbaOf(source), 64));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(fitted.transparent(x, y), alphaAt(fitted, x, y) < 128);
}

// An icon made by ImageMagick, with soft shadows, opaque grey and colours
// under alpha 0, through kilnconv: the 32-bit outputs give back its 32 x 32
// image, the sizes made of it by the rules; the one-image 24-bit icon cuts.
TEST(AlphaOutputs, KilnconvCarriesTheSourcesAlphaIntoEvery32BitOutput) {
    TempFolder dir;
    if (!soft_alpha::magickIcon(dir, "soft.ico", {32, 48}))
        GTEST_SKIP() << "ImageMagick or python3-pil is missing";
    const std::string source = dir.file("soft.ico");
    const std::vector<Rgba> want = readWithPillow(source, 32)->pixels;

    const ProgramRun set =
        kilnconv({source, dir.file("set.ico"), "--sizes", "16,32,64", "--type", "ico24"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(differingPixels(readWithPillow(dir.file("set.ico"), 32)->pixels, want), 0u);
    EXPECT_EQ(
        differingPixels(readWithPillow(dir.file("set.ico"), 16)->pixels, halvedByAlpha(want, 32)),
        0u);
    std::vector<Rgba> doubled;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            doubled.push_back(want[static_cast<std::size_t>(y / 2 * 32 + x / 2)]);
    EXPECT_EQ(differingPixels(readWithPillow(dir.file("set.ico"), 64)->pixels, doubled), 0u);

    const ProgramRun png = kilnconv({source, dir.file("soft.png")});
    ASSERT_EQ(png.exitCode, 0) << png.err;
    EXPECT_EQ(differingPixels(readWithPillow(dir.file("soft.png"))->pixels, want), 0u);

    // The 24-bit icon, as the editor saves it: alpha below 128 and the grey
    // are transparent, every other pixel opaque.
    const ProgramRun one = kilnconv({source, dir.file("one.ico"), "--type", "ico24"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const std::vector<Rgba> cut = readWithPillow(dir.file("one.ico"))->pixels;
    ASSERT_EQ(cut.size(), want.size());
    int wrong = 0, grey = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const bool isGrey =
            want[i].a >= 128 && want[i].r == 197 && want[i].g == 197 && want[i].b == 197;
        grey += isGrey;
        wrong += (cut[i].a == 0) != (want[i].a < 128 || isGrey);
    }
    EXPECT_GT(grey, 0);
    EXPECT_EQ(wrong, 0);
}

TEST(AlphaOutputs, KilnconvFitKeepsSoftAlphaInTheSet) {
    TempFolder dir;
    if (!soft_alpha::png(dir.file("soft.png"), 64))
        GTEST_SKIP() << "python3-pil is missing";
    const ProgramRun fit =
        kilnconv({dir.file("soft.png"), dir.file("fit.ico"), "--sizes", "32", "--fit"});
    ASSERT_EQ(fit.exitCode, 0) << fit.err;
    const std::vector<Rgba> source = readWithPillow(dir.file("soft.png"))->pixels;
    EXPECT_EQ(
        differingPixels(readWithPillow(dir.file("fit.ico"), 32)->pixels, halvedByAlpha(source, 64)),
        0u);
}

} // namespace

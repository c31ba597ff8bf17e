// A cursor frame without a 32 x 32 image becomes one design in both programs:
// an .ani whose frames hold a 48 x 48 image alone, made into an animated X
// cursor by kilnconv and into a theme by kilntheme, gives the same pixels and
// hot spots in both, and at 32 those are the 48 x 48 image scaled whole by
// block means (computed here on its own), alpha and all, not its top-left
// corner.
#include "codec/icon/animated_cursor.h"
#include "codec/icon/icon_set_writer.h"

#include "support/kilnconv.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

constexpr int Side = 48;

// Frame f: a gradient that differs in every pixel, a frame colour in blue,
// and a transparent band across the top that blocks straddle.
Colour framePixel(int f, int x, int y) {
    if (y < 7 && x % 5 != 0)
        return TransparentColor;
    return RGB(x * 5, y * 5, 60 * f + (x + y) % 3 * 20);
}

MaskedPicture frameImage(int f) {
    MaskedPicture p{Bitmap(Side, Side, Black), Bitmap(Side, Side, White)};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            if (const Colour c = framePixel(f, x, y); c != TransparentColor) {
                p.colours.at(x, y) = c;
                p.mask.at(x, y) = Black;
            }
    return p;
}

const HotSpot FrameHotSpots[] = {{30, 45}, {47, 1}};

Bytes aniOfLargeFrames() {
    AnimatedCursor ani;
    for (int f = 0; f < 2; ++f) {
        const SetImage image{frameImage(f), FrameHotSpots[f], false};
        ani.frames.push_back(iconSetBytes(std::span(&image, 1), OutputKind::CursorSet));
    }
    return animatedCursorBytes(ani);
}

// The design pixel (tx, ty) as the X cursor holds it: design pixel t covers
// frame pixels floor(48 t / 32) up to floor(48 (t + 1) / 32), one or two of
// them; the frame's 32-bit images keep their alpha (0 or 255 here), so the
// pixel's alpha is the rounded mean of theirs and its colour the rounded
// mean of the opaque ones, premultiplied by that alpha.
std::uint32_t designArgb(int f, int tx, int ty) {
    int opaque = 0, total = 0, r = 0, g = 0, b = 0;
    for (int y = ty * Side / 32; y < (ty + 1) * Side / 32; ++y)
        for (int x = tx * Side / 32; x < (tx + 1) * Side / 32; ++x) {
            ++total;
            const Colour c = framePixel(f, x, y);
            if (c == TransparentColor)
                continue;
            ++opaque;
            r += redOf(c);
            g += greenOf(c);
            b += blueOf(c);
        }
    if (opaque == 0)
        return 0;
    const double alpha = std::floor(opaque * 255.0 / total + 0.5);
    const auto channel = [&](int sum) {
        const double mean = std::floor(double(sum) / opaque + 0.5);
        return static_cast<std::uint32_t>(std::lround(mean * alpha / 255));
    };
    return static_cast<std::uint32_t>(alpha) << 24 | channel(r) << 16 | channel(g) << 8 |
           channel(b);
}

std::uint32_t little32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b.at(at)} | std::uint32_t{b.at(at + 1)} << 8 |
           std::uint32_t{b.at(at + 2)} << 16 | std::uint32_t{b.at(at + 3)} << 24;
}

struct XImage {
    std::uint32_t size = 0;
    HotSpot hotSpot;
    std::vector<std::uint32_t> argb;
    friend bool operator==(const XImage&, const XImage&) = default;
};

// Every image of an X cursor file in its table's order: "Xcur", header size,
// version, entries; each entry type, nominal size, position; an image chunk
// is header size, type, nominal size, version, width, height, x and y hot,
// delay, then the pixels.
std::vector<XImage> xcursorImages(const Bytes& file) {
    std::vector<XImage> images;
    const std::uint32_t entries = little32(file, 12);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = 16 + 12 * std::size_t{i};
        if (little32(file, entry) != 0xFFFD0002)
            continue;
        const std::size_t at = little32(file, entry + 8);
        XImage image;
        image.size = little32(file, at + 8);
        const std::uint32_t w = little32(file, at + 16), h = little32(file, at + 20);
        image.hotSpot = {static_cast<int>(little32(file, at + 24)),
                         static_cast<int>(little32(file, at + 28))};
        for (std::size_t p = 0; p < std::size_t{w} * h; ++p)
            image.argb.push_back(little32(file, at + 36 + 4 * p));
        images.push_back(std::move(image));
    }
    return images;
}

TEST(FrameDesign, AFrameWithoutA32PixelImageIsScaledWholeAlikeInBothPrograms) {
    TempFolder source, out;
    writeBytes(source.path / "Wait.ani", aniOfLargeFrames());
    const ProgramRun theme =
        runProgram(KILNTHEME_PATH, {source.path.string(), "--name", "T", "--out-dir",
                                    out.path.string(), "--sizes", "24,32"});
    ASSERT_EQ(theme.exitCode, 0) << theme.err;
    const std::string converted = (out.path / "wait.x").string();
    const ProgramRun conv = kilnconv(
        {(source.path / "Wait.ani").string(), converted, "--type", "xcursor", "--sizes", "24,32"});
    ASSERT_EQ(conv.exitCode, 0) << conv.err;

    const std::vector<XImage> fromTheme =
        xcursorImages(readBytes(out.path / "T" / "cursors" / "wait"));
    const std::vector<XImage> fromConv = xcursorImages(readBytes(converted));
    ASSERT_EQ(fromConv.size(), 4u); // two frames at two sizes
    EXPECT_TRUE(fromTheme == fromConv);

    // At 32, the steps in order, each frame's design and its own hot spot
    // floor(h 32 / 48).
    std::vector<const XImage*> at32;
    for (const XImage& image : fromConv)
        if (image.size == 32)
            at32.push_back(&image);
    ASSERT_EQ(at32.size(), 2u);
    for (int f = 0; f < 2; ++f) {
        std::size_t wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                wrong +=
                    at32[f]->argb.at(static_cast<std::size_t>(32 * y + x)) != designArgb(f, x, y);
        EXPECT_EQ(wrong, 0u) << "frame " << f;
        const HotSpot own = FrameHotSpots[f];
        EXPECT_EQ(at32[f]->hotSpot, (HotSpot{own.x * 32 / Side, own.y * 32 / Side}))
            << "frame " << f;
    }
}

} // namespace

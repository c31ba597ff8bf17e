// kilnconv --fit: pictures written here as PNG, converted by the real binary,
// and the set entries read back by hand.
#include "codec/convert/convert.h"
#include "codec/icon/icon_set_writer.h"
#include "iconfile/icon_test_files.h"
#include "support/box_fit_reference.h"
#include "support/kilnconv.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testicons;
using box_reference::Rgba;

namespace {

const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";

// Expects w * h pixels, row by row from the top. Format_ARGB32 is not premultiplied, so the
// colours of partly transparent pixels reach the PNG unchanged. ASSERT_TRUE needs a function
// returning void, and on failure it leaves only this helper, not the test that called it.
void savePng(const std::vector<Rgba>& p, int w, int h, const std::string& path) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = p[static_cast<std::size_t>(y * w + x)];
            image.setPixel(x, y, qRgba(c.r, c.g, c.b, c.a));
        }
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// Reads four bytes, lowest first; the caller must keep at + 3 inside the file. The top byte is
// made unsigned before its shift, because as an int a value of 128 or more would run into the sign
// bit.
std::uint32_t u32At(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The pixels of a set's bitmap entry, top row first; transparent 0, 0, 0, 0.
std::vector<Rgba> entryPixels(const Bytes& file, std::size_t entry) {
    // The directory is a 6-byte header followed by 16 bytes for each entry. A width byte of 0
    // stands for 256, and the offset of the image data is at byte 12 of the entry.
    const std::size_t dir = 6 + 16 * entry;
    const int n = file[dir] == 0 ? 256 : file[dir];
    const std::size_t image = u32At(file, dir + 12);
    std::vector<Rgba> out;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Skips the 40-byte bitmap header and turns the rows over, since they are stored
            // bottom row first. With n = 16 the top left pixel is (15 * 16 + 0) * 4 = 960 bytes
            // past the header. This holds only for square images at 32 bits, not for entries
            // stored as PNG.
            const std::size_t at = image + 40 + (static_cast<std::size_t>(n - 1 - y) * n + x) * 4;
            // The file stores blue, green, red, alpha; the bytes are put back in the order of
            // Rgba.
            out.push_back({file[at + 2], file[at + 1], file[at], file[at + 3]});
        }
    return out;
}

std::vector<Rgba> varied(int w, int h) {
    std::vector<Rgba> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The alphas cover fully opaque, fully transparent and both sides of the 128
            // threshold. Pixel (0, 0) takes index 0, so 255; pixel (6, 0) takes 30 % 8 = 6, so 0.
            const std::uint8_t alphas[] = {255, 255, 200, 128, 127, 60, 0, 255};
            p.push_back({static_cast<std::uint8_t>((29 * x + 7 * y) % 256),
                         static_cast<std::uint8_t>((250 - 3 * y + 5 * x) % 256),
                         static_cast<std::uint8_t>((19 * (x ^ y)) % 256),
                         alphas[(x * 5 + y * 3) % 8]});
        }
    return p;
}

// The picture as the editor keeps it: transparent pixels TransparentColor.
Bitmap keyed(const std::vector<Rgba>& p, int side) {
    Bitmap b(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Rgba c = p[static_cast<std::size_t>(y * side + x)];
            // Only alpha 0 becomes TransparentColor; any other alpha is dropped and the colour
            // kept. A caller that wants a threshold must apply it first, as the corner test does
            // with 128.
            b.at(x, y) = c.a == 0 ? TransparentColor : RGB(c.r, c.g, c.b);
        }
    return b;
}

// Every block of k x k pixels has one colour, so averaging over a block must return that colour
// exactly, with no rounding error. The factors are both even and odd.
TEST(KilnconvFit, AnExactEnlargementComesBackAsTheOriginal) {
    struct Case {
        int side, k;
    };
    TempFolder dir;
    for (const Case c : {Case{32, 8}, Case{16, 2}, Case{24, 4}, Case{48, 5}, Case{32, 3}}) {
        SCOPED_TRACE(std::to_string(c.side) + " enlarged " + std::to_string(c.k) + " times");
        const std::vector<Rgba> small = varied(c.side, c.side);
        const int big = c.side * c.k;
        const std::vector<Rgba> large = box_reference::repeated(small, c.side, c.k);
        const std::string in = dir.file("big.png"), out = dir.file("set.ico");
        savePng(large, big, big, in);
        const ProgramRun run = kilnconv({"--fit", "--sizes", std::to_string(c.side), in, out});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The set's 32-bit image keeps the alpha: every pixel as it was, but
        // that alpha 0 keeps no colour.
        std::vector<Rgba> expected;
        for (const Rgba p : small)
            expected.push_back(p.a == 0 ? Rgba{} : p);
        EXPECT_EQ(entryPixels(readBytes(out), 0), expected);
    }
}

TEST(KilnconvFit, EverySizeOfTheListIsTheWholePictureScaled) {
    TempFolder dir;
    const int w = 90, h = 61; // not square, and no size divides it
    const std::vector<Rgba> src = varied(w, h);
    const std::string in = dir.file("wide.png"), out = dir.file("set.ico");
    savePng(src, w, h, in);
    // Must keep the order of the --sizes argument below, because entry k of the file is compared
    // with sizes[k].
    const std::vector<int> sizes = {16, 24, 32, 48, 64};
    const ProgramRun run = kilnconv({in, out, "--sizes", "16,24,32,48,64", "--fit"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Bytes file = readBytes(out);
    for (std::size_t k = 0; k < sizes.size(); ++k)
        EXPECT_EQ(entryPixels(file, k), box_reference::fitKeepingAlpha(src, w, h, sizes[k]))
            << sizes[k];
}

TEST(KilnconvFit, WithoutSizesEachTypeGetsTheFittedThirtyTwo) {
    TempFolder dir;
    const int side = 64;
    const std::vector<Rgba> src = varied(side, side);
    const std::string in = dir.file("in.png");
    savePng(src, side, side, in);
    // These outputs keep no alpha, so the reference is fit and not fitKeepingAlpha, and
    // transparency goes through keyed. The whole file is then compared with what savedFileBytes
    // makes of the fitted picture.
    const std::vector<Rgba> fitted = box_reference::fit(src, side, side, 32);
    struct Case {
        std::string type;
        IconType saved;
    };
    for (const Case& c : {Case{"ico24", IconType::Icon24}, Case{"ico4", IconType::Icon16},
                          Case{"cur", IconType::Cursor}}) {
        const std::string out = dir.file("out." + c.type);
        const ProgramRun run = kilnconv({"--fit", "--type", c.type, in, out});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readBytes(out), savedFileBytes(keyed(fitted, 32), c.saved)) << c.type;
    }
}

TEST(KilnconvFit, WithoutFitALargePictureStillKeepsItsCorner) {
    // The same input with and without --fit: without, the top-left 32 x 32
    // exactly as before; with, something else.
    TempFolder dir;
    const std::vector<Rgba> src = varied(64, 64);
    const std::string in = dir.file("in.png");
    savePng(src, 64, 64, in);
    std::vector<Rgba> corner;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Rgba p = src[static_cast<std::size_t>(y * 64 + x)];
            // Without --fit the alpha is cut at 128: of the values in varied, 127 becomes
            // transparent while 128 keeps its colour.
            corner.push_back(p.a < 128 ? Rgba{} : p);
        }
    ASSERT_EQ(kilnconv({in, dir.file("plain.ico")}).exitCode, 0);
    EXPECT_EQ(readBytes(dir.file("plain.ico")),
              savedFileBytes(keyed(corner, 32), IconType::Icon24));
    ASSERT_EQ(kilnconv({in, dir.file("fit.ico"), "--fit"}).exitCode, 0);
    // Guards against --fit being accepted but ignored, which the exit code alone would not show.
    EXPECT_NE(readBytes(dir.file("fit.ico")), readBytes(dir.file("plain.ico")));
}

TEST(KilnconvFit, OtherFormatsAndBatchesFitToo) {
    // A BMP decoded whole gives what its PNG twin streams.
    TempFolder dir;
    const std::string bmp = Valid + "pattern_100x80.bmp";
    QImage image(QString::fromStdString(bmp));
    ASSERT_FALSE(image.isNull());
    const std::string png = dir.file("pattern_100x80.png");
    ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
    std::filesystem::create_directory(dir.file("out"));
    // The batch form names no output file: the result takes the input's stem, pattern_100x80,
    // inside the folder. The PNG run below leaves out --type, so equal bytes also show that ico24
    // is the default.
    const ProgramRun run = kilnconv(
        {"--type", "ico24", "--sizes", "16,48", "--fit", "--out-dir", dir.file("out"), bmp});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(kilnconv({png, dir.file("png.ico"), "--sizes", "16,48", "--fit"}).exitCode, 0);
    EXPECT_EQ(readBytes(dir.file("out/pattern_100x80.ico")), readBytes(dir.file("png.ico")));
}

TEST(KilnconvFit, ACursorKeepsItsHotSpotAtEverySize) {
    // A 48 x 48 cursor clicking at (13, 40): at size N the hot spot is
    // floor(13 N / 48), floor(40 N / 48).
    TempFolder dir;
    const int side = 48;
    const std::vector<Rgba> src = varied(side, side);
    // The mask stays Black throughout and only the colours are filled in, so the alpha of varied
    // plays no part in this test.
    MaskedPicture picture{Bitmap(side, side, Black), Bitmap(side, side, Black)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Rgba c = src[static_cast<std::size_t>(y * side + x)];
            picture.colours.at(x, y) = RGB(c.r, c.g, c.b);
        }
    const std::string in = dir.file("pointer.cur");
    writeBytes(
        in, iconSetBytes(std::vector<SetImage>{{picture, {13, 40}, false}}, OutputKind::CursorSet));
    struct Expected {
        int size, x, y;
    };
    // At 32 the exact values are 8.67 and 26.67, so rounding to nearest would give 9 and 27; the
    // row tells floor from rounding. At 256 they are 69.33 and 213.33.
    const std::vector<Expected> expected = {{16, 4, 13}, {24, 6, 20}, {32, 8, 26}, {256, 69, 213}};

    const std::string set = dir.file("set.cur");
    const ProgramRun run = kilnconv({"--fit", "--sizes", "16,24,32,256", in, set});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Bytes file = readBytes(set);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // In a cursor's entry bytes 4 to 7 hold the hot spot, x then y, two bytes each with the
        // low one first. An icon keeps planes and bit count there.
        const std::size_t entry = 6 + 16 * k;
        EXPECT_EQ((HotSpot{file[entry + 4] | file[entry + 5] << 8,
                           file[entry + 6] | file[entry + 7] << 8}),
                  (HotSpot{expected[k].x, expected[k].y}))
            << expected[k].size;
    }

    // One 32 x 32 cursor: the standard cursor, its hot spot in the entry.
    const std::string one = dir.file("one.cur");
    ASSERT_EQ(kilnconv({"--fit", in, one}).exitCode, 0);
    // With a single entry the same fields lie at 6 + 4 = 10 and 6 + 6 = 12.
    const Bytes single = readBytes(one);
    EXPECT_EQ(single[10] | single[11] << 8, 8);
    EXPECT_EQ(single[12] | single[13] << 8, 26);

    // A hot spot asked for wins, in the design's pixels: (16, 4) at 16 is
    // (8, 2).
    ASSERT_EQ(kilnconv({"--fit", "--sizes", "16", "--hotspot", "16,4", in, set}).exitCode, 0);
    // The design is 32 pixels wide here, not the input's 48: 16 * 16 / 32 = 8 and 4 * 16 / 32 = 2,
    // where 48 would give 5 and 1. Both values fit in the low byte, so the high bytes are not
    // read.
    const Bytes asked = readBytes(set);
    EXPECT_EQ(asked[10], 8);
    EXPECT_EQ(asked[12], 2);
}

TEST(KilnconvFit, FitTwiceIsAUsageErrorAndHelpNamesIt) {
    // No a.png is written for this run: the repeated option must be refused as a usage error, exit
    // code 2, and not reported as an input error, which is 1.
    const ProgramRun twice = kilnconv({"a.png", "b.ico", "--fit", "--fit"});
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.err.find("--fit is given more than once"), std::string::npos) << twice.err;
    const ProgramRun help = kilnconv({"--help"});
    EXPECT_NE(help.out.find("--fit          scale the whole picture"), std::string::npos);
}

} // namespace

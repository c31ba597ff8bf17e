// Icon and cursor sets as other programs read them: icotool (icoutils) lists
// and extracts every image, Pillow and ImageMagick decode every image,
// Windows' loader (Wine's LoadImageW) loads each size with its hot spot, and
// libXcursor loads each nominal size of a multi-size X cursor. Each image is
// compared pixel for pixel, alpha included, with what set_design works out.
// Windows' loader also reads the editor's single-image files.
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_set_writer.h"
#include "codec/icon/icon_type.h"
#include "codec/picture/png_encoder.h"
#include "codec/xcursor/xcursor_writer.h"
#include "support/hand_made_icon.h"
#include "support/icon_set_design.h"
#include "support/pattern.h"
#include "support/run_program.h"
#include "support/wine_suite.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace {

namespace fs = std::filesystem;
using set_design::Rgba;

using testfiles::TempFolder;
using testfiles::writeBytes;

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Debian's ImageMagick 6 under its own name, not whatever "convert" the
// search path finds first.
std::string imageMagick() {
    for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert", "/usr/bin/magick"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

// Pillow of the system's Python, which python3-pil installs into.
const char* const Python = "/usr/bin/python3";
bool havePillow() {
    return std::system((std::string(Python) + " -c 'import PIL' >/dev/null 2>&1").c_str()) == 0;
}

std::vector<Rgba> fromRaw(const std::string& raw) {
    std::vector<Rgba> px;
    for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
        px.push_back({static_cast<std::uint8_t>(raw[i]), static_cast<std::uint8_t>(raw[i + 1]),
                      static_cast<std::uint8_t>(raw[i + 2]),
                      static_cast<std::uint8_t>(raw[i + 3])});
    return px;
}

std::size_t wrongPixels(const std::vector<Rgba>& got, const std::vector<Rgba>& want) {
    if (got.size() != want.size())
        return std::max(got.size(), want.size()) + 1;
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        wrong += !(got[i] == want[i]);
    return wrong;
}

const std::vector<int> IconSizes{16, 20, 24, 32, 48, 64, 96, 128, 256};

std::string writeIconSet(const TempFolder& dir, OutputKind kind, HotSpot h = {}) {
    const std::string path = dir.file(kind == OutputKind::IconSet ? "set.ico" : "set.cur");
    writeBytes(path, iconSetBytes(designSet(set_design::design(), IconSizes, h), kind));
    return path;
}

TEST(IconSetReaders, IcotoolListsAndExtractsEveryImage) {
    if (!have("icotool"))
        GTEST_SKIP() << "icotool (icoutils) is not installed";
    if (!havePillow())
        GTEST_SKIP() << "python3-pil is not installed";
    TempFolder dir;
    const std::string ico = writeIconSet(dir, OutputKind::IconSet);
    std::string listing;
    for (std::size_t i = 0; i < IconSizes.size(); ++i) {
        const std::string n = std::to_string(IconSizes[i]);
        listing += "--icon --index=" + std::to_string(i + 1) + " --width=" + n + " --height=" + n +
                   " --bit-depth=32 --palette-size=0\n";
    }
    EXPECT_EQ(commandOutput("icotool -l '" + ico + "' 2>&1"), listing);
    for (std::size_t i = 0; i < IconSizes.size(); ++i) {
        const int n = IconSizes[i];
        const std::string png = dir.file("entry" + std::to_string(n) + ".png");
        commandOutput("icotool -x -i " + std::to_string(i + 1) + " -o '" + png + "' '" + ico +
                      "' 2>&1");
        const std::string raw = commandOutput(std::string(Python) +
                                              " -c 'import sys; from PIL import Image; "
                                              "sys.stdout.buffer.write(Image.open(sys.argv[1])"
                                              ".convert(\"RGBA\").tobytes())' '" +
                                              png + "'");
        EXPECT_EQ(wrongPixels(fromRaw(raw), set_design::expected(set_design::design(), n)), 0u)
            << n;
    }
}

TEST(IconSetReaders, IcotoolListsEachCursorImagesHotSpot) {
    if (!have("icotool"))
        GTEST_SKIP() << "icotool (icoutils) is not installed";
    TempFolder dir;
    const std::string cur = writeIconSet(dir, OutputKind::CursorSet, {31, 5});
    const std::string listed = commandOutput("icotool -l '" + cur + "' 2>&1");
    std::string expected;
    for (std::size_t i = 0; i < IconSizes.size(); ++i) {
        const int n = IconSizes[i];
        expected += "--cursor --index=" + std::to_string(i + 1) + " --width=" + std::to_string(n) +
                    " --height=" + std::to_string(n) + " --bit-depth=32 --palette-size=0" +
                    " --hotspot-x=" + std::to_string(31 * n / 32) +
                    " --hotspot-y=" + std::to_string(5 * n / 32) + "\n";
    }
    EXPECT_EQ(listed, expected);
}

TEST(IconSetReaders, PillowReadsEveryIconImageAndTheLargestCursorImage) {
    if (!havePillow())
        GTEST_SKIP() << "python3-pil is not installed";
    TempFolder dir;
    const std::string ico = writeIconSet(dir, OutputKind::IconSet);
    for (const int n : IconSizes) {
        const std::string raw =
            commandOutput(std::string(Python) +
                          " -c 'import sys; from PIL import Image; n = int(sys.argv[2]); "
                          "sys.stdout.buffer.write(Image.open(sys.argv[1]).ico.getimage((n, n))"
                          ".convert(\"RGBA\").tobytes())' '" +
                          ico + "' " + std::to_string(n));
        EXPECT_EQ(wrongPixels(fromRaw(raw), set_design::expected(set_design::design(), n)), 0u)
            << n;
    }
    // Pillow's cursor reader takes the largest bitmap image (a 256 one is
    // listed as 0) and its colours alone.
    const std::vector<int> sizes{32, 48, 128, 64};
    const std::string cur = dir.file("pointer.cur");
    writeBytes(cur,
               iconSetBytes(designSet(set_design::design(), sizes, {3, 4}), OutputKind::CursorSet));
    const std::string raw =
        commandOutput(std::string(Python) +
                      " -c 'import sys; from PIL import Image; im = "
                      "Image.open(sys.argv[1]); print(im.format, im.size, flush=True); "
                      "sys.stdout.buffer.write(im.convert(\"RGB\").tobytes())' '" +
                      cur + "'");
    const std::string head = "CUR (128, 128)\n";
    ASSERT_EQ(raw.substr(0, head.size()), head);
    const std::vector<Rgba> want = set_design::expected(set_design::design(), 128);
    ASSERT_EQ(raw.size() - head.size(), want.size() * 3);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(raw.data() + head.size() + 3 * i);
        wrong += p[0] != want[i].r || p[1] != want[i].g || p[2] != want[i].b;
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(IconSetReaders, ImageMagickReadsEveryIconAndCursorImage) {
    const std::string magick = imageMagick();
    if (magick.empty())
        GTEST_SKIP() << "ImageMagick is not installed";
    TempFolder dir;
    for (const OutputKind kind : {OutputKind::IconSet, OutputKind::CursorSet}) {
        const std::string file = writeIconSet(dir, kind, {30, 30});
        for (std::size_t i = 0; i < IconSizes.size(); ++i) {
            const int n = IconSizes[i];
            const std::string raw = commandOutput(magick + " '" + file + "[" + std::to_string(i) +
                                                  "]' -depth 8 rgba:- 2>/dev/null");
            EXPECT_EQ(wrongPixels(fromRaw(raw), set_design::expected(set_design::design(), n)), 0u)
                << file << " " << n;
        }
    }
}

TEST(IconSetReaders, ThePngIsNoLargerThanImageMagicksForTheSamePixels) {
    const std::string magick = imageMagick();
    if (magick.empty())
        GTEST_SKIP() << "ImageMagick is not installed";
    TempFolder dir;
    Bitmap noisy(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            noisy.at(x, y) = (x * 7 + y * 3) % 11 == 0
                                 ? TransparentColor
                                 : RGB((x * 97 + y * 31) % 256, (x * y * 13) % 256, (x + y) * 4);
    const struct {
        const char* name;
        Bitmap design;
        int size;
    } rows[] = {{"pattern", set_design::design(), 256},
                {"noisy", noisy, 256},
                {"noisy-200", noisy, 200},
                {"blank", Bitmap(32, 32, TransparentColor), 256}};
    for (const auto& r : rows) {
        const MaskedPicture picture = scaledDesign(r.design, r.size);
        const Bytes ours = encodePng(picture);
        std::string raw;
        for (const Rgba& p : set_design::expected(r.design, r.size))
            raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                    static_cast<char>(p.a)};
        const std::string rawFile = dir.file(std::string(r.name) + ".rgba");
        writeBytes(rawFile, Bytes(raw.begin(), raw.end()));
        const std::string theirs = dir.file(std::string(r.name) + ".png");
        const std::string size = std::to_string(r.size);
        commandOutput(magick + " -size " + size + "x" + size + " -depth 8 'rgba:" + rawFile +
                      "' 'png32:" + theirs + "' 2>&1");
        const Bytes theirBytes = readBytes(theirs);
        ASSERT_FALSE(theirBytes.empty()) << r.name;
        EXPECT_LE(ours.size(), theirBytes.size()) << r.name;
        std::printf("[ measured ] %s %dx%d: ours %zu bytes, ImageMagick %zu\n", r.name, r.size,
                    r.size, ours.size(), theirBytes.size());
        // Our PNG holds the same pixels, read by ImageMagick.
        const std::string ourFile = dir.file(std::string(r.name) + "-ours.png");
        writeBytes(ourFile, ours);
        EXPECT_EQ(commandOutput(magick + " '" + ourFile + "' -depth 8 rgba:- 2>/dev/null"), raw)
            << r.name;
    }
}

TEST(IconSetReaders, LibXcursorLoadsEveryNominalSize) {
    TempFolder dir;
    const std::vector<int> sizes{24, 32, 48, 64, 96};
    const Bitmap design = set_design::design();
    const std::string path = dir.file("pointer");
    writeBytes(path, xcursorSetBytes(design, sizes, {31, 17}));
    XcursorImages* all = XcursorFilenameLoadAllImages(path.c_str());
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->nimage, static_cast<int>(sizes.size()));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const XcursorImage* image = all->images[i];
        const auto n = static_cast<XcursorDim>(sizes[i]);
        EXPECT_EQ(image->size, n);
        EXPECT_EQ(image->width, n);
        EXPECT_EQ(image->height, n);
        EXPECT_EQ(image->xhot, 31 * n / 32);
        EXPECT_EQ(image->yhot, 17 * n / 32);
    }
    XcursorImagesDestroy(all);
    // Asked for one nominal size, libXcursor hands back that image alone.
    for (const int n : sizes) {
        XcursorImages* one = XcursorFilenameLoadImages(path.c_str(), n);
        ASSERT_NE(one, nullptr) << n;
        ASSERT_EQ(one->nimage, 1) << n;
        const XcursorImage* image = one->images[0];
        ASSERT_EQ(image->width, static_cast<XcursorDim>(n));
        const std::vector<Rgba> want = set_design::expected(design, n);
        std::size_t wrong = 0;
        for (std::size_t p = 0; p < want.size(); ++p) {
            const Rgba& c = want[p];
            const XcursorPixel argb = c.a ? 0xFF000000u | c.r << 16 | c.g << 8 | c.b : 0u;
            wrong += image->pixels[p] != argb;
        }
        EXPECT_EQ(wrong, 0u) << n;
        XcursorImagesDestroy(one);
    }
}

// Windows' own loader, one Wine prefix for all of its tests.
class WindowsLoader : public WineSuite {
protected:
    static std::optional<WineImage> load(const std::string& path, WineImageKind kind, int size) {
        std::string error;
        std::optional<WineImage> image = loadImageInWine(*wine, path, kind, size, error);
        EXPECT_TRUE(image) << path << " at " << size << ": " << error;
        return image;
    }
};

std::uint32_t argbOf(const Rgba& p) {
    return p.a == 0 ? 0u : 0xFF000000u | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b;
}

// Pixels whose colour or alpha differ; a transparent pixel must be 0 in all
// four channels, as the writers leave it.
std::size_t wrongPixels(const WineImage& got, const std::vector<Rgba>& want) {
    if (static_cast<std::size_t>(got.width) * got.height != want.size())
        return want.size() + 1;
    std::size_t wrong = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            wrong += got.argb(x, y) != argbOf(want[static_cast<std::size_t>(y * got.width + x)]);
    return wrong;
}

TEST_F(WindowsLoader, LoadsEveryIconImageAtItsSize) {
    TempFolder dir;
    const std::string ico = writeIconSet(dir, OutputKind::IconSet);
    for (const int n : IconSizes) {
        const auto image = load(ico, WineImageKind::Icon, n);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, n);
        EXPECT_EQ(image->height, n);
        EXPECT_TRUE(image->hasAlpha) << n;
        EXPECT_EQ(wrongPixels(*image, set_design::expected(set_design::design(), n)), 0u) << n;
    }
}

TEST_F(WindowsLoader, LoadsEveryCursorImageWithItsScaledHotSpot) {
    TempFolder dir;
    for (const HotSpot h : {HotSpot{31, 5}, HotSpot{17, 30}}) {
        const std::string cur = writeIconSet(dir, OutputKind::CursorSet, h);
        for (const int n : IconSizes) {
            const auto image = load(cur, WineImageKind::Cursor, n);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, n);
            EXPECT_EQ(image->height, n);
            // floor(x n / 32), worked out here rather than by set_scaling.
            EXPECT_EQ(image->hotX, h.x * n / 32) << n;
            EXPECT_EQ(image->hotY, h.y * n / 32) << n;
            EXPECT_EQ(wrongPixels(*image, set_design::expected(set_design::design(), n)), 0u) << n;
        }
    }
}

// PNG images below 256, which the set writer makes on request.
TEST_F(WindowsLoader, LoadsPngImagesOfAnySize) {
    TempFolder dir;
    const std::vector<int> sizes{48, 24, 16};
    std::vector<SetImage> images = designSet(set_design::design(), sizes, {8, 24});
    for (SetImage& i : images)
        i.png = true;
    const std::string cur = dir.file("png.cur");
    writeBytes(cur, iconSetBytes(images, OutputKind::CursorSet));
    for (const int n : sizes) {
        const auto image = load(cur, WineImageKind::Cursor, n);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, n);
        EXPECT_EQ(image->hotX, 8 * n / 32);
        EXPECT_EQ(image->hotY, 24 * n / 32);
        EXPECT_EQ(wrongPixels(*image, set_design::expected(set_design::design(), n)), 0u) << n;
    }
}

// Pictures whose every colour is in the type's colour table, so that each
// file must show them exactly.
Bitmap inTable(IconType type) {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            switch (type) {
            case IconType::Monochrome:
                b.at(x, y) = (x / 4 + y / 3) % 2 ? White : Black;
                break;
            case IconType::Icon16:
                b.at(x, y) = pattern(x, y, RGB(128, 128, 0)); // olive, the fourth colour
                break;
            case IconType::Icon256: // the 6 x 6 x 6 cube
                b.at(x, y) = RGB(51 * (x % 6), 51 * (y % 6), 51 * ((x + 2 * y) % 6));
                break;
            default:
                b.at(x, y) = set_design::design().at(x, y);
            }
        }
    if (type != IconType::Icon24 && type != IconType::Cursor)
        for (int i = 0; i < 32; ++i)
            b.at(i, (i * 7) % 32) = TransparentColor;
    return b;
}

std::vector<Rgba> pixelsOf(const Bitmap& b) {
    std::vector<Rgba> out;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            out.push_back(set_design::rgbaOf(b.at(x, y)));
    return out;
}

TEST_F(WindowsLoader, LoadsTheEditorsSingleImageFiles) {
    TempFolder dir;
    const struct {
        const char* name;
        IconType type;
        std::optional<HotSpot> hotSpot;
        HotSpot loaded; // as Windows reports it
    } rows[] = {
        {"24-bit icon", IconType::Icon24, {}, {16, 16}},
        {"256-colour icon", IconType::Icon256, {}, {16, 16}},
        {"16-colour icon", IconType::Icon16, {}, {16, 16}},
        {"monochrome icon", IconType::Monochrome, {}, {16, 16}},
        // Without a hot spot the cursor's entry says planes 0 and bit count 0.
        {"cursor", IconType::Cursor, {}, {0, 0}},
        {"cursor with a hot spot", IconType::Cursor, HotSpot{29, 3}, {29, 3}},
    };
    for (const auto& r : rows) {
        const Bitmap picture = inTable(r.type);
        const std::string path = dir.file(r.type == IconType::Cursor ? "file.cur" : "file.ico");
        writeBytes(path, savedFileBytes(picture, r.type, r.hotSpot));
        const WineImageKind kind =
            r.type == IconType::Cursor ? WineImageKind::Cursor : WineImageKind::Icon;
        const auto image = load(path, kind, 32);
        ASSERT_TRUE(image) << r.name;
        EXPECT_EQ(image->width, 32) << r.name;
        EXPECT_EQ(image->height, 32) << r.name;
        EXPECT_EQ(image->colour, r.type != IconType::Monochrome) << r.name;
        EXPECT_EQ(image->hotX, r.loaded.x) << r.name;
        EXPECT_EQ(image->hotY, r.loaded.y) << r.name;
        EXPECT_EQ(wrongPixels(*image, pixelsOf(picture)), 0u) << r.name;
    }
}

// Files whose directory misstates an image's size: Windows' loader, asked for
// the image's own size (size 0), and our reader must give the same size and
// the same pixels, or both refuse the file.
TEST_F(WindowsLoader, ReadsMisstatedSizesAsOurReaderDoes) {
    auto headerHeight = [](Bytes file, int height) {
        file[30] = static_cast<std::uint8_t>(height); // biHeight, after the 22-byte directory
        return file;
    };
    const struct {
        const char* name;
        Bytes file;
        bool reads;
    } rows[] = {
        {"64 x 64 listed as 64 x 32", hand_made::iconFile(64, 64, 32, 64, 32), true},
        {"32 x 32 listed as 16 x 32", hand_made::iconFile(32, 32, 24, 16, 32), true},
        {"32 x 32 listed as 32 x 64", hand_made::iconFile(32, 32, 24, 32, 64), true},
        {"194 x 313 listed as 256", hand_made::iconFile(194, 313, 32, 0, 0), true},
        {"24 bits, header height not doubled",
         headerHeight(hand_made::iconFile(32, 32, 24, 32, 32), 32), true},
        {"32 bits, header height not doubled",
         headerHeight(hand_made::iconFile(32, 32, 32, 32, 32), 32), true},
        {"header's size past the file", headerHeight(hand_made::iconFile(32, 32, 24, 32, 32), 128),
         false},
        {"64 x 64 listed as 64 x 32, cut short",
         hand_made::iconFile(64, 64, 32, 64, 32, 40 + 64 * 32 * 4), false},
    };
    TempFolder dir;
    for (const auto& r : rows) {
        const std::string path = dir.file("misstated.ico");
        writeBytes(path, r.file);
        std::string wineError;
        const auto theirs = loadImageInWine(*wine, path, WineImageKind::Icon, 0, wineError);
        KilnError error;
        const std::optional<IconImage> ours = ReadIcon(r.file, "misstated.ico", error);
        ASSERT_EQ(theirs.has_value(), r.reads) << r.name << ": " << wineError;
        ASSERT_EQ(ours.has_value(), r.reads) << r.name << ": " << error.message();
        if (!r.reads)
            continue;
        ASSERT_EQ(ours->width(), theirs->width) << r.name;
        ASSERT_EQ(ours->height(), theirs->height) << r.name;
        int wrong = 0;
        for (int y = 0; y < ours->height(); ++y)
            for (int x = 0; x < ours->width(); ++x) {
                const std::uint32_t got = theirs->argb(x, y);
                if (ours->mask.at(x, y) == White)
                    wrong += (got >> 24) != 0;
                else
                    wrong += got != argbOf(set_design::rgbaOf(ours->colours.at(x, y)));
            }
        EXPECT_EQ(wrong, 0) << r.name;
    }
}

// The reader takes a directory size of 0 as "the header's size" because
// other readers do: icotool lists the header's size and Pillow decodes it.
// (ImageMagick 6.9 does not: it takes 0 as 256 and fails on such a file.)
TEST(OtherReaders, TakeTheHeadersSizeBehindADirectorySizeOfZero) {
    if (!have("icotool") || !havePillow())
        GTEST_SKIP() << "icotool (icoutils) or python3-pil is not installed";
    TempFolder dir;
    const std::string path = dir.file("odd.ico");
    const Bytes file = hand_made::iconFile(194, 313, 32, 0, 0);
    writeBytes(path, file);
    EXPECT_EQ(commandOutput("icotool -l '" + path + "' 2>&1"),
              "--icon --index=1 --width=194 --height=313 --bit-depth=32 --palette-size=0\n");
    const std::string raw =
        commandOutput(std::string(Python) +
                      " -W ignore -c 'import sys; from PIL import Image; im = "
                      "Image.open(sys.argv[1]); print(im.size, flush=True); "
                      "sys.stdout.buffer.write(im.convert(\"RGBA\").tobytes())' '" +
                      path + "'");
    const std::string head = "(194, 313)\n";
    ASSERT_EQ(raw.substr(0, head.size()), head);
    KilnError error;
    const std::optional<IconImage> ours = ReadIcon(file, "odd.ico", error);
    ASSERT_TRUE(ours) << error.message();
    std::vector<Rgba> want;
    for (int y = 0; y < 313; ++y)
        for (int x = 0; x < 194; ++x)
            want.push_back(
                ours->mask.at(x, y) == White ? Rgba{} : set_design::rgbaOf(ours->colours.at(x, y)));
    // Pillow keeps the colour under alpha 0; compare those pixels' alpha alone.
    std::vector<Rgba> pillow = fromRaw(raw.substr(head.size()));
    for (Rgba& p : pillow)
        if (p.a == 0)
            p = {};
    EXPECT_EQ(wrongPixels(pillow, want), 0u);
}

} // namespace

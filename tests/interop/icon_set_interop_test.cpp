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
#include "codec/scale/set_scaling.h"
#include "codec/xcursor/xcursor_writer.h"
#include "support/hand_made_icon.h"
#include "support/icon_set_design.h"
#include "support/pattern.h"
#include "support/pillow.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/wine_suite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace {

using set_design::Rgba;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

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

// 0xAARRGGBB as Windows and libXcursor give a pixel; a transparent pixel
// must be 0 in all four channels, as the writers leave it.
Rgba rgbaOfArgb(std::uint32_t argb) {
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

std::uint32_t argbOf(const Rgba& p) {
    return p.a == 0 ? 0u : 0xFF000000u | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b;
}

const std::vector<int> IconSizes{16, 20, 24, 32, 48, 64, 96, 128, 256};

// A set file as our writers make it of set_design's design: the design at
// each size in order, the hot spot scaled with it.
struct SetFile {
    enum Kind { Icon, Cursor, PngCursor, XCursor } kind = Icon;
    std::vector<int> sizes = IconSizes;
    HotSpot hotSpot{};

    // A cursor's hot spot, which keeps its row and column at every size.
    std::optional<HotSpot> kept() const {
        return kind == Icon ? std::nullopt : std::optional(hotSpot);
    }
    // Where the hot spot goes at size n, worked out by set_design.
    HotSpot hotSpotAt(int n) const {
        return set_design::expectedHotSpot(set_design::design(), hotSpot, n);
    }

    // The file in `dir`; its path.
    std::string write(const TempFolder& dir) const {
        const Bitmap design = set_design::design();
        if (kind == XCursor) {
            const std::string path = dir.file("pointer");
            writeBytes(path, xcursorSetBytes(design, sizes, hotSpot));
            return path;
        }
        std::vector<SetImage> images =
            kind == Icon ? designSet(design, sizes) : designSet(design, sizes, hotSpot);
        for (SetImage& i : images)
            i.png = kind == PngCursor;
        const std::string path = dir.file(kind == Icon ? "set.ico" : "set.cur");
        writeBytes(
            path, iconSetBytes(images, kind == Icon ? OutputKind::IconSet : OutputKind::CursorSet));
        return path;
    }
};

// One image of a set as a reader gives it back; what the reader does not
// say is left empty.
struct ImageRead {
    std::optional<int> width, height;
    std::optional<HotSpot> hotSpot;
    std::vector<Rgba> pixels; // rows from the top
};

struct ReadContext {
    const TempFolder& dir; // for the reader's own files
    const Wine* wine;      // for Windows' loader
};

// How a reader reads image `index` of `file`, which should be size x size;
// nothing, with `problem` saying why, when it gives no image.
using ReadImage = std::optional<ImageRead> (*)(const ReadContext&, const std::string& file,
                                               std::size_t index, int size, std::string& problem);

std::optional<ImageRead> byPillow(const std::string& file, int size, std::string& problem) {
    const std::optional<PillowImage> image = readWithPillow(file, size);
    if (!image) {
        problem = "Pillow did not read " + file;
        return std::nullopt;
    }
    return ImageRead{image->width, image->height, {}, image->pixels};
}

std::optional<ImageRead> icotoolThenPillow(const ReadContext& c, const std::string& file,
                                           std::size_t index, int size, std::string& problem) {
    const std::string png = c.dir.file("entry" + std::to_string(size) + ".png");
    commandOutput("icotool -x -i " + std::to_string(index + 1) + " -o '" + png + "' '" + file +
                  "' 2>&1");
    return byPillow(png, 0, problem);
}

std::optional<ImageRead> pillowAtSize(const ReadContext&, const std::string& file, std::size_t,
                                      int size, std::string& problem) {
    return byPillow(file, size, problem);
}

// Pillow's cursor reader opens the largest bitmap image (a 256 one is listed
// as 0) of its own choice.
std::optional<ImageRead> pillowsChoiceOfCursor(const ReadContext&, const std::string& file,
                                               std::size_t, int, std::string& problem) {
    const std::optional<PillowImage> image = readWithPillow(file);
    if (image && image->format != "CUR")
        problem = "Pillow took the file for " + image->format;
    if (!image || !problem.empty())
        return std::nullopt;
    return ImageRead{image->width, image->height, {}, image->pixels};
}

std::optional<ImageRead> imageMagickEntry(const ReadContext&, const std::string& file,
                                          std::size_t index, int, std::string&) {
    const std::string raw = commandOutput(imageMagick() + " '" + file + "[" +
                                          std::to_string(index) + "]' -depth 8 rgba:- 2>/dev/null");
    return ImageRead{{}, {}, {}, set_design::fromRaw(raw)};
}

// Asked for one nominal size, libXcursor hands back that image alone.
std::optional<ImageRead> libXcursorAtSize(const ReadContext&, const std::string& file, std::size_t,
                                          int size, std::string& problem) {
    XcursorImages* one = XcursorFilenameLoadImages(file.c_str(), size);
    if (one == nullptr || one->nimage != 1) {
        problem = one == nullptr ? "no images" : std::to_string(one->nimage) + " images";
        if (one != nullptr)
            XcursorImagesDestroy(one);
        return std::nullopt;
    }
    const XcursorImage* image = one->images[0];
    ImageRead read{static_cast<int>(image->width),
                   static_cast<int>(image->height),
                   HotSpot{static_cast<int>(image->xhot), static_cast<int>(image->yhot)},
                   {}};
    for (std::size_t p = 0; p < std::size_t{image->width} * image->height; ++p)
        read.pixels.push_back(rgbaOfArgb(image->pixels[p]));
    XcursorImagesDestroy(one);
    return read;
}

std::vector<Rgba> pixelsOf(const WineImage& image) {
    std::vector<Rgba> out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out.push_back(rgbaOfArgb(image.argb(x, y)));
    return out;
}

std::optional<ImageRead> byWindows(const ReadContext& c, const std::string& file,
                                   WineImageKind kind, int size, std::string& problem) {
    const std::optional<WineImage> image = loadImageInWine(*c.wine, file, kind, size, problem);
    if (!image)
        return std::nullopt;
    // An icon's alpha is in use when some pixel's alpha is not 0: Windows
    // then draws it by its alpha and not by the mask.
    if (kind == WineImageKind::Icon && !image->hasAlpha) {
        problem = "Windows draws it by its mask";
        return std::nullopt;
    }
    ImageRead read{image->width, image->height, {}, pixelsOf(*image)};
    if (kind == WineImageKind::Cursor)
        read.hotSpot = HotSpot{image->hotX, image->hotY}; // an icon's is its centre
    return read;
}

std::optional<ImageRead> windowsIcon(const ReadContext& c, const std::string& file, std::size_t,
                                     int size, std::string& problem) {
    return byWindows(c, file, WineImageKind::Icon, size, problem);
}

std::optional<ImageRead> windowsCursor(const ReadContext& c, const std::string& file, std::size_t,
                                       int size, std::string& problem) {
    return byWindows(c, file, WineImageKind::Cursor, size, problem);
}

// What a reader needs besides our own code.
enum class Needs { Nothing, Pillow, IcotoolAndPillow, ImageMagick, Wine };

// What this machine lacks of it; empty when it has it all. Wine is the
// concern of the WindowsLoader suite, which fails when it cannot start it.
std::string missing(Needs needs) {
    if (needs == Needs::IcotoolAndPillow && !have("icotool"))
        return "icotool (icoutils) is not installed";
    if ((needs == Needs::Pillow || needs == Needs::IcotoolAndPillow) && !havePillow())
        return "python3-pil is not installed";
    if (needs == Needs::ImageMagick && imageMagick().empty())
        return "ImageMagick is not installed";
    return "";
}

// A reader of our set files, how it reads each image and what it must give.
struct Reader {
    const char* name;
    Needs needs;
    SetFile file;
    ReadImage read;
    // The sizes it gives, in order; empty: every image of the file.
    std::vector<int> gives{};
    // Compares colours alone: the reader drops the alpha.
    bool coloursOnly = false;
};

const Reader Readers[] = {
    {"IcotoolExtractsEveryIconImage", Needs::IcotoolAndPillow, {}, icotoolThenPillow},
    {"PillowReadsEveryIconImage", Needs::Pillow, {}, pillowAtSize},
    // Pillow's cursor reader takes the largest image and its colours alone.
    {"PillowReadsTheLargestCursorImage",
     Needs::Pillow,
     {.kind = SetFile::Cursor, .sizes = {32, 48, 128, 64}, .hotSpot = {3, 4}},
     pillowsChoiceOfCursor,
     {128},
     true},
    {"ImageMagickReadsEveryIconImage", Needs::ImageMagick, {.hotSpot = {30, 30}}, imageMagickEntry},
    {"ImageMagickReadsEveryCursorImage",
     Needs::ImageMagick,
     {.kind = SetFile::Cursor, .hotSpot = {30, 30}},
     imageMagickEntry},
    {"LibXcursorLoadsEveryNominalSize",
     Needs::Nothing,
     {.kind = SetFile::XCursor, .sizes = {24, 32, 48, 64, 96}, .hotSpot = {31, 17}},
     libXcursorAtSize},
    {"WindowsLoadsEveryIconImage", Needs::Wine, {}, windowsIcon},
    {"WindowsLoadsEveryCursorImageHotSpotAtTheTop",
     Needs::Wine,
     {.kind = SetFile::Cursor, .hotSpot = {31, 5}},
     windowsCursor},
    {"WindowsLoadsEveryCursorImageHotSpotAtTheBottom",
     Needs::Wine,
     {.kind = SetFile::Cursor, .hotSpot = {17, 30}},
     windowsCursor},
    // PNG images below 256, which the set writer makes on request.
    {"WindowsLoadsPngImagesOfAnySize",
     Needs::Wine,
     {.kind = SetFile::PngCursor, .sizes = {48, 24, 16}, .hotSpot = {8, 24}},
     windowsCursor},
};

std::vector<Reader> readers(bool windows) {
    std::vector<Reader> out;
    for (const Reader& r : Readers)
        if ((r.needs == Needs::Wine) == windows)
            out.push_back(r);
    return out;
}

// Each image the reader gives at its size, with the design's pixels and,
// where it tells one, the hot spot on the pixel its design pixel becomes
// (both worked out by set_design rather than by set_scaling).
void expectTheDesign(const Reader& r, const ReadContext& context) {
    const std::string file = r.file.write(context.dir);
    const std::vector<int>& sizes = r.gives.empty() ? r.file.sizes : r.gives;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int n = sizes[i];
        std::string problem;
        const std::optional<ImageRead> got = r.read(context, file, i, n, problem);
        if (!got) {
            ADD_FAILURE() << r.name << ": no image of " << n << ": " << problem;
            continue;
        }
        EXPECT_EQ(got->width.value_or(n), n) << r.name;
        EXPECT_EQ(got->height.value_or(n), n) << r.name;
        if (got->hotSpot) {
            EXPECT_EQ(got->hotSpot->x, r.file.hotSpotAt(n).x) << r.name << " " << n;
            EXPECT_EQ(got->hotSpot->y, r.file.hotSpotAt(n).y) << r.name << " " << n;
        }
        std::vector<Rgba> pixels = got->pixels,
                          want = set_design::expected(set_design::design(), n, r.file.kept());
        if (r.coloursOnly)
            for (std::vector<Rgba>* v : {&pixels, &want})
                for (Rgba& p : *v)
                    p.a = 0;
        EXPECT_EQ(differingPixels(pixels, want), 0u) << r.name << " " << n;
    }
}

class SetReader : public testing::TestWithParam<Reader> {};

TEST_P(SetReader, GivesTheDesignAtEverySize) {
    const Reader& r = GetParam();
    if (const std::string lacking = missing(r.needs); !lacking.empty())
        GTEST_SKIP() << lacking;
    const TempFolder dir;
    expectTheDesign(r, {dir, nullptr});
}

std::string rowName(const testing::TestParamInfo<Reader>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(IconSetReaders, SetReader, testing::ValuesIn(readers(false)), rowName);

// icotool's listing line of each image, as a set file should give it.
std::string icotoolListing(const SetFile& f) {
    std::string listing;
    for (std::size_t i = 0; i < f.sizes.size(); ++i) {
        const int n = f.sizes[i];
        listing += std::string(f.kind == SetFile::Icon ? "--icon" : "--cursor") +
                   " --index=" + std::to_string(i + 1) + " --width=" + std::to_string(n) +
                   " --height=" + std::to_string(n) + " --bit-depth=32 --palette-size=0";
        if (f.kind != SetFile::Icon)
            listing += " --hotspot-x=" + std::to_string(f.hotSpotAt(n).x) +
                       " --hotspot-y=" + std::to_string(f.hotSpotAt(n).y);
        listing += "\n";
    }
    return listing;
}

TEST(IconSetReaders, IcotoolListsEveryImageAndEachCursorImagesHotSpot) {
    if (!have("icotool"))
        GTEST_SKIP() << "icotool (icoutils) is not installed";
    TempFolder dir;
    for (const SetFile& f : {SetFile{}, SetFile{.kind = SetFile::Cursor, .hotSpot = {31, 5}}})
        EXPECT_EQ(commandOutput("icotool -l '" + f.write(dir) + "' 2>&1"), icotoolListing(f));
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

TEST(IconSetReaders, LibXcursorListsEveryNominalSizeWithItsHotSpot) {
    TempFolder dir;
    const SetFile f{.kind = SetFile::XCursor, .sizes = {24, 32, 48, 64, 96}, .hotSpot = {31, 17}};
    XcursorImages* all = XcursorFilenameLoadAllImages(f.write(dir).c_str());
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->nimage, static_cast<int>(f.sizes.size()));
    for (std::size_t i = 0; i < f.sizes.size(); ++i) {
        const XcursorImage* image = all->images[i];
        const auto n = static_cast<XcursorDim>(f.sizes[i]);
        EXPECT_EQ(image->size, n);
        EXPECT_EQ(image->width, n);
        EXPECT_EQ(image->height, n);
        EXPECT_EQ(image->xhot, static_cast<XcursorDim>(f.hotSpotAt(f.sizes[i]).x));
        EXPECT_EQ(image->yhot, static_cast<XcursorDim>(f.hotSpotAt(f.sizes[i]).y));
    }
    XcursorImagesDestroy(all);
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

// The rows of Windows' loader in the table above, in this suite's prefix.
TEST_F(WindowsLoader, LoadsEverySetImageAtItsSizeWithItsScaledHotSpot) {
    for (const Reader& r : readers(true)) {
        const TempFolder dir;
        expectTheDesign(r, {dir, wine.get()});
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
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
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
        EXPECT_EQ(differingPixels(pixelsOf(*image), pixelsOf(picture)), 0u) << r.name;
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
    std::optional<PillowImage> pillow = readWithPillow(path);
    ASSERT_TRUE(pillow);
    ASSERT_EQ(pillow->width, 194);
    ASSERT_EQ(pillow->height, 313);
    KilnError error;
    const std::optional<IconImage> ours = ReadIcon(file, "odd.ico", error);
    ASSERT_TRUE(ours) << error.message();
    std::vector<Rgba> want;
    for (int y = 0; y < 313; ++y)
        for (int x = 0; x < 194; ++x)
            want.push_back(
                ours->mask.at(x, y) == White ? Rgba{} : set_design::rgbaOf(ours->colours.at(x, y)));
    // Pillow keeps the colour under alpha 0; compare those pixels' alpha alone.
    for (Rgba& p : pillow->pixels)
        if (p.a == 0)
            p = {};
    EXPECT_EQ(differingPixels(pillow->pixels, want), 0u);
}

} // namespace

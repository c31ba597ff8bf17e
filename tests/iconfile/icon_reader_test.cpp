/*
 * Builds icon and cursor files in memory and checks what ReadIcon and ReadIconImages make of their
 * bytes. A File holds a directory and its images as plain fields, so a test can start from a good
 * file, change one thing and have bytes() lay it out. One table pairs files with functions that
 * give the expected colour and transparency at each pixel; another pairs damaged files with words
 * the error must contain. Later tests cover the choice among several images, directories that
 * misstate sizes, and damaged images beside good ones. The last two read back what the icon writer
 * produced, with ReadIcon and with Qt's own reader.
 */
#include "codec/icon/colour_tables.h"
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_type.h"
#include "codec/icon/icon_writer.h"
#include "iconfile/icon_test_files.h"

#include <gtest/gtest.h>

#include <random>

using namespace testicons;

namespace {

using ColourAt = std::function<Colour(int, int)>;
using TransparentAt = std::function<bool(int, int)>;

// Only 4 of the 16 colours that 4 bits can index. A pattern that uses this table must stay within
// 0 to 3, unless the test wants an index beyond the table.
const std::vector<RgbQuad> Four = {quad(255, 0, 0), quad(0, 255, 0), quad(0, 0, 255),
                                   quad(255, 255, 255)};

// Goes by the field names, so the order in which the channels lie in the table's bytes does not
// matter.
Colour colourOf(const RgbQuad& q) {
    return RGB(q.red, q.green, q.blue);
}

// A copy in a vector, the form in which an Image takes its table.
std::vector<RgbQuad> windows16() {
    return {windows16Table().begin(), windows16Table().end()};
}

// A diagonal shows up rows read in the wrong order: upside down, it would run from the other
// corner.
bool diagonal(int x, int y) {
    return x == y;
}
bool none(int, int) {
    return false;
}
// The 16 is fixed, so this describes half of a picture only when the picture is 32 wide.
bool leftHalf(int x, int) {
    return x < 16;
}

// Checks every pixel and every mask bit of a decoded image.
void expectImage(const IconImage& img, int w, int h, const ColourAt& colour,
                 const TransparentAt& transparent) {
    // The sizes are checked first so that the loops stay inside the image. An ASSERT that fails
    // here leaves this function only; the calling test goes on.
    ASSERT_EQ(img.width(), w);
    ASSERT_EQ(img.height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(img.colours.at(x, y), colour(x, y)) << "colour at (" << x << ", " << y << ")";
            // In the mask White stands for transparent and Black for opaque.
            ASSERT_EQ(img.mask.at(x, y), transparent(x, y) ? White : Black)
                << "mask at (" << x << ", " << y << ")";
        }
}

// One good file and what must be read from it. The file is held as a function, so it is built
// while its own test runs and not when the table is set up.
struct ValidCase {
    const char* name;
    std::function<File()> make;
    // bitCount is the depth in the image's own header. The cursor row shows the difference: its
    // directory has 17 in that place, yet 24 is expected.
    int width, height, bitCount;
    ColourAt colour;
    TransparentAt transparent;
};

// Gives the pixel at (x, y) the index (x + y) % n, so with four colours (3, 2) gets 5 % 4 = 1,
// green. The modulus keeps each index inside the table.
File fourBitWithTable(std::vector<RgbQuad> table, std::uint32_t clrUsed) {
    const auto n = static_cast<std::uint32_t>(table.size());
    Image i = bitmapImage(
        32, 32, 4, [n](int x, int y) { return static_cast<std::uint32_t>(x + y) % n; }, diagonal,
        std::move(table));
    // Set apart from the table's length, because 0 is a value of its own here: it means the full
    // 16 entries that 4 bits allow, so it has to go with a table of 16.
    i.info.clrUsed = clrUsed;
    return oneImage(i);
}

const ValidCase ValidCases[] = {
    {"FourBitsFullTableColoursUsedZero", [] { return fourBitWithTable(windows16(), 0); }, 32, 32, 4,
     [](int x, int y) { return colourOf(windows16Table()[static_cast<std::size_t>(x + y) % 16]); },
     diagonal},
    {"FourBitsColoursUsedFourGivesAFourEntryTable", [] { return fourBitWithTable(Four, 4); }, 32,
     32, 4, [](int x, int y) { return colourOf(Four[static_cast<std::size_t>(x + y) % 4]); },
     diagonal},
    {"OneBitColoursUsedZeroMeansTwoEntries",
     [] {
         return oneImage(bitmapImage(32, 32, 1, [](int x, int) { return x % 2u; }, leftHalf,
                                     {quad(0, 0, 0), quad(255, 255, 255)}));
     },
     32, 32, 1, [](int x, int) { return x % 2 ? White : Black; }, leftHalf},
    {"OneBitColoursUsedOne",
     [] {
         // Index 0 throughout, since a table of one entry has no other.
         Image i = bitmapImage(32, 32, 1, [](int, int) { return 0u; }, none, {quad(9, 8, 7)});
         return oneImage(i);
     },
     32, 32, 1, [](int, int) { return RGB(9, 8, 7); }, none},
    {"EightBitsColoursUsedThree",
     [] {
         return oneImage(bitmapImage(32, 32, 8, [](int x, int) { return x % 3u; }, none,
                                     {quad(1, 2, 3), quad(4, 5, 6), quad(7, 8, 9)}));
     },
     32, 32, 8,
     [](int x, int) {
         return std::array{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)}[x % 3];
     },
     none},
    {"TwentyFourBitsNoTable",
     [] {
         // The three channels differ in how they change over the picture, so swapped channels or
         // swapped axes give a wrong colour.
         return oneImage(bitmapImage(
             32, 32, 24, [](int x, int y) { return RGB(x, y, 7); }, diagonal));
     },
     32, 32, 24, [](int x, int y) { return RGB(x, y, 7); }, diagonal},
    {"TwentyFourBitsOneEntryTableOfSpaces",
     [] {
         Image i = bitmapImage(
             32, 32, 24, [](int x, int y) { return RGB(x, y, 7); }, diagonal);
         // A 24-bit image needs no table, but one may be present and has to be skipped. Taking
         // these 4 bytes for pixels would shift the whole picture.
         i.table = {RgbQuad{0x20, 0x20, 0x20, 0x20}};
         // The table was added after bitmapImage had filled in the header, so the count is put
         // right by hand.
         i.info.clrUsed = 1;
         return oneImage(i);
     },
     32, 32, 24, [](int x, int y) { return RGB(x, y, 7); }, diagonal},
    {"TwentyFourBitsTwoEntryTable",
     [] {
         Image i = bitmapImage(32, 32, 24, [](int x, int y) { return RGB(x, y, 7); }, none,
                               {quad(1, 1, 1), quad(2, 2, 2)});
         return oneImage(i);
     },
     32, 32, 24, [](int x, int y) { return RGB(x, y, 7); }, none},
    {"ThirtyTwoBitsAlphaBelowHalfIsTransparentWhateverTheMask",
     [] {
         // Alpha is x * 8: column 15 has 120 and column 16 has 128, so the limit of 128 makes
         // exactly the left half transparent. The mask holds the diagonal, which must not show in
         // the result.
         return oneImage(bitmapImage(
             32, 32, 32,
             [](int x, int y) { return static_cast<std::uint32_t>(RGB(x, y, 1)) | (x * 8u) << 24; },
             diagonal));
     },
     32, 32, 32, [](int x, int y) { return RGB(x, y, 1); }, leftHalf},
    {"ThirtyTwoBitsWithoutAlphaUseTheMask",
     [] {
         // Alpha is 0 in every pixel. Taken at its word it would make the whole picture
         // transparent, so the reader has to treat it as absent and use the mask.
         return oneImage(bitmapImage(
             32, 32, 32, [](int x, int y) { return RGB(x, y, 1) + 0u; }, diagonal));
     },
     32, 32, 32, [](int x, int y) { return RGB(x, y, 1); }, diagonal},
    {"CursorTypeTwoWithHotSpot",
     [] {
         File f = oneImage(bitmapImage(
             32, 32, 24, [](int x, int) { return RGB(x, 0, 0); }, none));
         // In a cursor the directory's planes and bit count hold the hot spot. The 17 would be an
         // unknown depth if it were read as one.
         f.directory.type = 2;
         f.images[0].entry.planes = 5;    // hot spot x
         f.images[0].entry.bitCount = 17; // hot spot y
         return f;
     },
     32, 32, 24, [](int x, int) { return RGB(x, 0, 0); }, none},
    {"OddWidthPadsColourAndMaskRows",
     [] {
         // Rows are padded to 4 bytes. Twenty pixels at 4 bits take 10 bytes, stored as 12; the
         // mask's 20 bits take 3 bytes, stored as 4.
         return oneImage(bitmapImage(
             20, 20, 4, [](int x, int) { return x % 16u; }, diagonal, windows16()));
     },
     20, 20, 4,
     [](int x, int) { return colourOf(windows16Table()[static_cast<std::size_t>(x % 16)]); },
     diagonal},
    {"OddWidthAtTwentyFourBits",
     [] {
         // Thirteen pixels at 24 bits take 39 bytes, stored as 40, and the mask's 13 bits take 2,
         // stored as 4. With width and height unequal, mixing them up would show too.
         return oneImage(bitmapImage(
             13, 7, 24, [](int x, int y) { return RGB(x, y, 9); }, diagonal));
     },
     13, 7, 24, [](int x, int y) { return RGB(x, y, 9); }, diagonal},
    {"LongerHeaderPutsTheTableAfterIt",
     [] {
         Image i = bitmapImage(
             32, 32, 4, [](int x, int) { return x % 4u; }, none, Four);
         // The usual 40 bytes and a tail of 84 make 124. The table starts after all of them; a
         // reader that assumed 40 would take its colours from the zeros of the tail.
         i.info.size = 124;
         i.headerTail = Bytes(84, 0);
         return oneImage(i);
     },
     32, 32, 4, [](int x, int) { return colourOf(Four[static_cast<std::size_t>(x % 4)]); }, none},
    {"TrailingBytesAfterTheResource",
     [] {
         File f = oneImage(bitmapImage(
             32, 32, 24, [](int, int) { return RGB(1, 2, 3) + 0u; }, none));
         // Bytes that belong to no image must not make the file invalid.
         f.trailing = {1, 2, 3, 4};
         return f;
     },
     32, 32, 24, [](int, int) { return RGB(1, 2, 3); }, none},
};

class ReadValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ReadValid, DecodesEveryPixelAndMaskBit) {
    const ValidCase& c = GetParam();
    KilnError error;
    const auto img = ReadIcon(c.make().bytes(), "case.ico", error);
    // On failure the result is empty and error says why, so this comes before the image is used.
    ASSERT_TRUE(img) << error.message();
    EXPECT_EQ(img->bitCount, c.bitCount);
    expectImage(*img, c.width, c.height, c.colour, c.transparent);
}

// Each row's name becomes part of a test's name, and GoogleTest requires those to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReadValid, ::testing::ValuesIn(ValidCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The left half has alpha 0 but keeps its colours, which expectImage compares as well.
// Format_ARGB32 stores them untouched; a premultiplied format would lose them where alpha is 0.
QImage argbPicture(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba(x % 256, y % 256, 50, x < w / 2 ? 0 : 255));
    return img;
}

TEST(ReadPng, EntryDecodesThroughPngWithAlphaAsMask) {
    KilnError error;
    const auto img = ReadIcon(oneImage(pngImage(argbPicture(32, 32))).bytes(), "p.ico", error);
    ASSERT_TRUE(img) << error.message();
    EXPECT_TRUE(img->png);
    expectImage(
        *img, 32, 32, [](int x, int y) { return RGB(x, y, 50); }, leftHalf);
}

TEST(ReadPng, DirectorySizeZeroStandsFor256) {
    KilnError error;
    // The directory's size bytes cannot hold 256, so they are 0 for this picture, and it must
    // still come back 256 wide.
    const auto img = ReadIcon(oneImage(pngImage(argbPicture(256, 256))).bytes(), "p.ico", error);
    ASSERT_TRUE(img) << error.message();
    EXPECT_EQ(img->width(), 256);
}

// Several images: the 32 x 32 one with the most colours, else the nearest.
File sizes(std::vector<std::pair<int, int>> sizeAndDepth) {
    File f;
    for (const std::pair<int, int>& entry : sizeAndDepth) {
        const int side = entry.first, bpp = entry.second;
        // A full table with the same colour in each entry. The colour is made of the side and the
        // depth, so a pixel tells which image it came from: (24, 4, 0) is the 24 x 24 one with 4
        // bits.
        const std::vector<RgbQuad> table =
            bpp <= 8 ? std::vector<RgbQuad>(1u << bpp, quad(side, bpp, 0)) : std::vector<RgbQuad>{};
        Image i = bitmapImage(
            side, side, bpp,
            [=](int, int) {
                // At 32 bits the alpha is set to 255, so the image counts as one with alpha and is
                // opaque. At 8 bits or fewer, index 0 already gives the identifying colour.
                return bpp <= 8 ? 0u
                                : static_cast<std::uint32_t>(RGB(side, bpp, 0)) |
                                      (bpp == 32 ? 0xFF000000u : 0u);
            },
            none, table);
        if (bpp <= 8)
            i.info.clrUsed = 0;
        f.images.push_back(i);
    }
    // The count is a field of its own that does not follow the list, which is what lets other rows
    // misstate it.
    f.directory.count = static_cast<std::uint16_t>(f.images.size());
    return f;
}

TEST(ReadSeveral, ChoosesTheImageToShow) {
    // Sides and depths in file order, then those of the image to be chosen. 24 is 8 away from 32
    // and beats 16 and 48, which are both 16 away; between those two the deeper one wins.
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> images;
        int side, depth;
    };
    const Row rows[] = {
        {"32 x 32 with most colours wins over larger and deeper",
         {{16, 32}, {32, 4}, {32, 24}, {48, 32}, {32, 8}},
         32,
         24},
        {"first of equals", {{32, 8}, {32, 8}}, 32, 8},
        {"nearest to 32 when none is 32", {{16, 8}, {48, 8}, {24, 4}}, 24, 4},
        {"more colours breaks a tie of distance", {{16, 4}, {48, 8}}, 48, 8},
    };
    for (const Row& r : rows) {
        KilnError error;
        const auto img = ReadIcon(sizes(r.images).bytes(), "s.ico", error);
        ASSERT_TRUE(img) << r.name << ": " << error.message();
        EXPECT_EQ(img->width(), r.side) << r.name;
        EXPECT_EQ(img->bitCount, r.depth) << r.name;
        // Width and depth could be right with the wrong pixels, so the colour confirms that the
        // pixels belong to the chosen image as well.
        EXPECT_EQ(img->colours.at(0, 0), RGB(r.side, r.depth, 0)) << r.name;
    }
}

// One field changed per row from a good 32 x 32 4-bit icon; each must be
// refused with an error that names the file and the fault.
struct BadCase {
    // The name becomes the test's name, and fault is a part of the expected error text, not the
    // whole of it.
    const char* name;
    std::function<Bytes()> make;
    const char* fault;
};

// The file most bad rows start from. Its image takes 40 bytes of header, 64 of table, 32 rows of
// 16 for the colours and 32 rows of 4 for the mask: 744 in all. The byte counts in the rows below
// are worked out from these.
File good() {
    return fourBitWithTable(windows16(), 0);
}

// Builds a new good file on each call, so no change carries over to another row, and lays out the
// bytes only after the change.
Bytes with(const std::function<void(File&)>& change) {
    File f = good();
    change(f);
    return f.bytes();
}

Bytes goodBytes() {
    return good().bytes();
}

// The same for an icon holding a PNG. The change may touch the PNG's own bytes or the directory's
// view of them.
Bytes pngWith(const std::function<void(Image&)>& change) {
    Image i = pngImage(argbPicture(32, 32));
    change(i);
    return oneImage(i).bytes();
}

// PNG stores its numbers with the highest byte first, the opposite of the icon format around it.
// The caller must see to it that four bytes exist from at onwards.
void putBigEndian(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 24);
    b[at + 1] = static_cast<std::uint8_t>(v >> 16);
    b[at + 2] = static_cast<std::uint8_t>(v >> 8);
    b[at + 3] = static_cast<std::uint8_t>(v);
}

// Each row breaks one rule and gives words that only the right refusal contains, so a file refused
// for another reason fails the test. Where the text has byte counts, they show where the reader
// stopped.
const BadCase BadCases[] = {
    {"EmptyFile", [] { return Bytes{}; }, "too short to be an icon"},
    {"FiveBytes",
     [] {
         // One byte less than the 6-byte header at the start of an icon file.
         return Bytes{0, 0, 1, 0, 1};
     },
     "too short to be an icon"},
    {"ReservedNotZero", [] { return with([](File& f) { f.directory.reserved = 1; }); },
     "not an icon or cursor file"},
    {"ResourceTypeThree", [] { return with([](File& f) { f.directory.type = 3; }); },
     "not an icon or cursor file"},
    {"ZeroImages", [] { return with([](File& f) { f.directory.count = 0; }); }, "holds no images"},
    {"DirectoryCutShort",
     [] {
         Bytes b = goodBytes();
         // Header and one entry need 6 + 16 = 22 bytes, so this cuts the file inside the entry.
         b.resize(20);
         return b;
     },
     "the image directory is cut short (22 bytes needed, 20 present)"},
    {"MoreImagesThanTheDirectoryHolds",
     [] { return with([](File& f) { f.directory.count = 300; }); }, "is cut short"},
    {"OffsetPastTheEnd", [] { return with([](File& f) { f.images[0].imageOffset = 5000; }); },
     "runs past the end of the file"},
    {"OffsetPlusSizeOverflows32Bits",
     [] {
         return with([](File& f) {
             // In 32 bits, 0xFFFFFFF0 + 0x20 wraps round to 0x10, which would lie well inside the
             // file. The end has to be worked out in a way that cannot wrap.
             f.images[0].imageOffset = 0xFFFFFFF0u;
             f.images[0].bytesInRes = 0x20;
         });
     },
     "runs past the end of the file"},
    {"SizePastTheEnd",
     [] { return with([](File& f) { f.images[0].bytesInRes = 40 + 64 + 512 + 128 + 1; }); },
     "runs past the end of the file"},
    {"SizeZero", [] { return with([](File& f) { f.images[0].bytesInRes = 0; }); },
     "image 1 is empty"},
    // The header is trusted over the directory only as far as the image's bytes go.
    {"HeaderSizeRunsPastTheImage",
     [] { return with([](File& f) { f.images[0].info.height = 128; }); },
     "the colour image of image 1 is cut short (1128 bytes needed, 744 present)"},
    {"HeaderHeightOdd", [] { return with([](File& f) { f.images[0].info.height = 63; }); },
     "is not twice the image height"},
    {"HeightZero", [] { return with([](File& f) { f.images[0].info.height = 0; }); },
     "impossible size of 32 x 0"},
    {"HeightNegative", [] { return with([](File& f) { f.images[0].info.height = -64; }); },
     "impossible size of 32 x -32"},
    {"WidthNegative", [] { return with([](File& f) { f.images[0].info.width = -32; }); },
     "impossible size of -32 x 32"},
    {"WidthHuge", [] { return with([](File& f) { f.images[0].info.width = 0x7FFFFFFF; }); },
     "is too large (2147483647 x 32"},
    {"HeightHuge", [] { return with([](File& f) { f.images[0].info.height = 0x7FFFFFFE; }); },
     "is too large"},
    {"BitDepthSixteen", [] { return with([](File& f) { f.images[0].info.bitCount = 16; }); },
     "unknown bit depth of 16"},
    {"BitDepthZero", [] { return with([](File& f) { f.images[0].info.bitCount = 0; }); },
     "unknown bit depth of 0"},
    {"BitDepthTwo", [] { return with([](File& f) { f.images[0].info.bitCount = 2; }); },
     "unknown bit depth of 2"},
    {"RunLengthCompressed", [] { return with([](File& f) { f.images[0].info.compression = 2; }); },
     "is compressed (method 2)"},
    {"ColoursUsedAboveTheDepth",
     [] { return with([](File& f) { f.images[0].info.clrUsed = 17; }); },
     "declares 17 colours used; 4 bits allow at most 16"},
    {"DirectoryColourCountAboveTheDepth",
     [] { return with([](File& f) { f.images[0].entry.colourCount = 32; }); },
     "the directory gives image 1 32 colours; 4 bits allow at most 16"},
    {"HugeColourTableAtTwentyFourBits",
     [] {
         File f = oneImage(bitmapImage(
             32, 32, 24, [](int, int) { return 0u; }, none));
         // At 4 bytes an entry this table needs 17179869180 bytes, a number that does not fit in
         // 32 bits. The table counts even though a 24-bit image does not use it for its pixels.
         f.images[0].info.clrUsed = 0xFFFFFFFFu;
         return f.bytes();
     },
     "the colour table of image 1 (4294967295 entries) is cut short"},
    {"PixelIndexBeyondTheTable",
     [] {
         // One pixel alone has an index beyond the table. Row 30 from the top is the second row
         // stored, and the error must give the position as seen in the picture.
         Image i = bitmapImage(
             32, 32, 4, [](int x, int y) { return x == 3 && y == 30 ? 5u : 1u; }, none, Four);
         return oneImage(i).bytes();
     },
     "pixel (3, 30) of image 1 uses colour 5 of a table of 4"},
    {"HeaderCutShort", [] { return with([](File& f) { f.images[0].bytesInRes = 30; }); },
     "too short for its bitmap header"},
    {"CoreHeaderSize12", [] { return with([](File& f) { f.images[0].info.size = 12; }); },
     "bitmap header of unsupported size 12"},
    {"HeaderSizeBeyondTheImage", [] { return with([](File& f) { f.images[0].info.size = 5000; }); },
     "bitmap header of unsupported size 5000"},
    {"ColourImageCutShort",
     [] { return with([](File& f) { f.images[0].bytesInRes = 40 + 64 + 500; }); },
     "the colour image of image 1 is cut short (616 bytes needed, 604 present)"},
    {"MaskCutShort",
     [] { return with([](File& f) { f.images[0].bytesInRes = 40 + 64 + 512 + 127; }); },
     "the mask of image 1 is cut short (744 bytes needed, 743 present)"},
    {"PngCutShortByItsLength",
     [] {
         // The PNG's bytes are all in the file; only the length in the directory is halved. The
         // reader has to keep to that length and not go on into what follows.
         return pngWith(
             [](Image& i) { i.bytesInRes = static_cast<std::uint32_t>(i.png.size() / 2); });
     },
     "the PNG data of image 1 is damaged or cut short"},
    {"PngLengthPastTheEnd",
     [] {
         // The image is the last thing in the file, so one byte more already passes the end.
         return pngWith(
             [](Image& i) { i.bytesInRes = static_cast<std::uint32_t>(i.png.size() + 1); });
     },
     "runs past the end of the file"},
    {"PngWithoutHeaderChunk", [] { return pngWith([](Image& i) { i.png[12] = 'X'; }); },
     "does not start with its header"},
    {"PngHugeWidth", [] { return pngWith([](Image& i) { putBigEndian(i.png, 16, 0x40000000u); }); },
     "is too large"},
    {"PngZeroHeight", [] { return pngWith([](Image& i) { putBigEndian(i.png, 20, 0); }); },
     "impossible size of 32 x 0"},
    {"PngCorruptAfterTheHeader",
     [] {
         return pngWith([](Image& i) {
             // The signature takes 8 bytes and the header chunk 25, and the next chunk's length
             // and type fill bytes 33 to 40. Damage from 41 on leaves the size readable, so the
             // fault appears only when the pixels are decoded.
             for (std::size_t k = 41; k < i.png.size(); ++k)
                 i.png[k] ^= 0x5A;
         });
     },
     "the PNG data of image 1 is damaged or cut short"},
    {"EveryImageBrokenNamesTheFirstFault",
     [] {
         File f = sizes({{32, 24}, {16, 4}});
         // Both images are broken, each in its own way, so the text shows which fault was
         // reported: the one of the first image.
         f.images[0].info.compression = 1;
         f.images[1].info.bitCount = 7;
         return f.bytes();
     },
     "image 1 is compressed (method 1)"},
    {"ThirtyTwoBitsWithoutAlphaNeedTheirMask",
     [] {
         Image i = bitmapImage(
             32, 32, 32, [](int x, int y) { return RGB(x, y, 1) + 0u; }, diagonal);
         // A whole mask has 32 rows of 4 bytes. With 100 of those 128 left, 40 + 4096 + 100 = 4236
         // bytes are present. Alpha is 0 throughout, so the reader cannot do without the mask.
         i.mask.resize(100);
         return oneImage(i).bytes();
     },
     "the mask of image 1 is cut short (4264 bytes needed, 4236 present)"},
};

class ReadBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ReadBad, IsRefusedWithAnErrorNamingFileAndFault) {
    const BadCase& c = GetParam();
    KilnError error;
    const auto img = ReadIcon(c.make(), "/icons/bad.ico", error);
    ASSERT_FALSE(img);
    EXPECT_EQ(error.number, error_code::InvalidPicture);
    // Every refusal has the same opening with the path as it was passed in; only the part after it
    // differs from row to row.
    EXPECT_EQ(error.description.rfind("Invalid picture: /icons/bad.ico: ", 0), 0u)
        << error.description;
    EXPECT_NE(error.description.find(c.fault), std::string::npos) << error.description;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadBad, ::testing::ValuesIn(BadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// If the starting file itself were refused, the rows made from it would prove nothing about the
// one field they change.
TEST(ReadBad, TheGoodFileTheRowsStartFromIsRead) {
    KilnError error;
    EXPECT_TRUE(ReadIcon(goodBytes(), "good.ico", error)) << error.message();
}

// A directory whose size bytes disagree with the image's own header, as in
// real cursors (64 x 32 for a 64 x 64 bitmap) and web icons: the header's
// size is read, as Windows' loader does (icon_set_interop_test.cpp puts the
// same kinds of file to Wine's).
TEST(ReadMisstated, TheImagesOwnHeaderGivesItsSize) {
    // The picture that good() holds, counted from the top.
    auto windows16At = [](int x, int y) {
        return colourOf(windows16Table()[static_cast<std::size_t>(x + y) % 16]);
    };
    const struct {
        const char* name;
        std::function<Bytes()> make;
        int width, height;
    } rows[] = {
        {"directory width 16", [] { return with([](File& f) { f.images[0].entry.width = 16; }); },
         32, 32},
        {"directory height 64", [] { return with([](File& f) { f.images[0].entry.height = 64; }); },
         32, 32},
        {"directory 255 x 1",
         [] {
             // Both bytes are wrong and they do not even describe a square, but the bitmap's
             // header still says 32 x 32.
             return with([](File& f) {
                 f.images[0].entry.width = 255;
                 f.images[0].entry.height = 1;
             });
         },
         32, 32},
        // The header's height not doubled: 16 colour rows, the bottom half of
        // the picture, and whatever follows them as the mask.
        {"header height 32", [] { return with([](File& f) { f.images[0].info.height = 32; }); }, 32,
         16},
    };
    for (const auto& r : rows) {
        KilnError error;
        const auto img = ReadIcon(r.make(), "misstated.ico", error);
        ASSERT_TRUE(img) << r.name << ": " << error.message();
        ASSERT_EQ(img->width(), r.width) << r.name;
        ASSERT_EQ(img->height(), r.height) << r.name;
        // Rows are stored from the bottom, so the 16 that are read are the picture's rows 16 to
        // 31. With below at 16, row 0 of the result is compared with row 16 of the picture.
        const int below = 32 - r.height; // rows of the picture left out above
        int wrong = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                wrong += img->colours.at(x, y) != windows16At(x, y + below);
        EXPECT_EQ(wrong, 0) << r.name;
        // The mask is checked only at full height. In the 16-row case the bytes after the colours
        // that were read are further colour rows, not a mask.
        if (r.height == 32)
            expectImage(*img, 32, 32, windows16At, diagonal);
    }
    // A PNG's own size rules in the same way.
    KilnError error;
    const auto png =
        ReadIcon(pngWith([](Image& i) { i.entry.width = 16; }), "misstated.ico", error);
    ASSERT_TRUE(png) << error.message();
    expectImage(
        *png, 32, 32, [](int x, int y) { return RGB(x, y, 50); }, leftHalf);
}

// The choice of image goes by the images' true sizes, in ReadIcon and in the
// order ReadIconImages hands every image back.
TEST(ReadMisstated, TheChoiceGoesByTheTrueSize) {
    File f = sizes({{16, 24}, {32, 24}, {48, 24}});
    // If the directory were believed, this image would pass for the 32 x 32 one and be chosen, and
    // its pixels would show RGB(16, 24, 0).
    f.images[0].entry.width = f.images[0].entry.height = 32; // truly 16
    f.images[1].entry.width = f.images[1].entry.height = 48; // truly 32
    f.images[2].entry.width = f.images[2].entry.height = 16; // truly 48
    KilnError error;
    const auto chosen = ReadIcon(f.bytes(), "s.ico", error);
    ASSERT_TRUE(chosen) << error.message();
    EXPECT_EQ(chosen->width(), 32);
    EXPECT_EQ(chosen->colours.at(0, 0), RGB(32, 24, 0));
    const auto all = ReadIconImages(f.bytes(), "s.ico", error);
    ASSERT_TRUE(all) << error.message();
    ASSERT_EQ(all->size(), 3u);
    // The images come back in the order of the file, each with its true size, not sorted by how
    // well they suit.
    EXPECT_EQ((*all)[0].width(), 16);
    EXPECT_EQ((*all)[1].width(), 32);
    EXPECT_EQ((*all)[2].width(), 48);
}

// A bad image is passed over while the file holds one that reads.
TEST(ReadTolerant, ADamagedImageIsPassedOverForAGoodOne) {
    const struct {
        const char* name;
        std::function<void(File&)> damage;
    } rows[] = {
        {"unknown bit depth", [](File& f) { f.images[1].info.bitCount = 7; }},
        {"runs past the end", [](File& f) { f.images[1].imageOffset = 0xFFFFFF00u; }},
        {"pixel beyond its table",
         [](File& f) {
             // Index 9 in each pixel, with a table of 4, so the very first pixel read is already a
             // fault.
             f.images[1] = bitmapImage(
                 32, 32, 4, [](int, int) { return 9u; }, none, Four);
         }},
        {"damaged PNG",
         [](File& f) {
             f.images[1] = pngImage(argbPicture(32, 32));
             // Sixty bytes keep the signature and the header chunk, which end at 33, so the size
             // can be read while the rest of the picture is lost.
             f.images[1].png.resize(60);
         }},
    };
    for (const auto& r : rows) {
        // The damaged 32 x 32 image would be chosen; the 16 x 16 one is shown.
        File f = sizes({{16, 24}, {32, 24}});
        r.damage(f);
        KilnError error;
        const auto img = ReadIcon(f.bytes(), "t.ico", error);
        ASSERT_TRUE(img) << r.name << ": " << error.message();
        EXPECT_EQ(img->width(), 16) << r.name;
        // The colour proves that the pixels come from the smaller image, not from what could be
        // read of the damaged one.
        EXPECT_EQ(img->colours.at(0, 0), RGB(16, 24, 0)) << r.name;
    }
}

// Favicons often leave the AND mask out of 32-bit images: the alpha carries
// the transparency, so the mask is not needed.
TEST(ReadTolerant, ThirtyTwoBitImagesWithAlphaNeedNoMask) {
    File f;
    for (int side : {32, 16}) {
        Image i = bitmapImage(
            side, side, 32,
            [](int x, int y) {
                // Alpha is 0 in the first 8 columns and 255 in the others. Some alpha above 0 is
                // needed: with none at all the reader would go by the mask, which these images
                // lack.
                return static_cast<std::uint32_t>(RGB(x, y, 1)) | (x < 8 ? 0u : 0xFFu << 24);
            },
            none);
        // The length covers the header and the pixels only: 40 + 32 * 32 * 4 = 4136 bytes for the
        // larger image and 1064 for the smaller. It has to leave out the mask removed on the next
        // line.
        i.bytesInRes = static_cast<std::uint32_t>(40 + side * side * 4);
        i.mask.clear();
        f.images.push_back(i);
    }
    f.directory.count = 2;
    KilnError error;
    const auto img = ReadIcon(f.bytes(), "favicon.ico", error);
    ASSERT_TRUE(img) << error.message();
    expectImage(
        *img, 32, 32, [](int x, int y) { return RGB(x, y, 1); }, [](int x, int) { return x < 8; });
}

// A picture whose colours every depth holds exactly, with transparent pixels.
Bitmap randomPicture(std::span<const RgbQuad> colours, unsigned seed) {
    // The standard fixes the sequence mt19937 gives for a seed, so a picture that fails can be
    // made again from the seed alone.
    std::mt19937 rng(seed);
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const auto r = rng();
            // About one pixel in seven becomes transparent. The others take a colour from the
            // table, or any 24-bit colour when the table is empty.
            if (r % 7 == 0)
                b.at(x, y) = TransparentColor;
            else if (colours.empty())
                b.at(x, y) = static_cast<Colour>(r >> 8 & 0xFFFFFF);
            else
                b.at(x, y) = colourOf(colours[(r >> 8) % colours.size()]);
        }
    return b;
}

TEST(RoundTrip, ReaderReadsBackExactlyWhatTheWriterWrote) {
    struct Row {
        IconType type;
        std::span<const RgbQuad> colours;
    };
    // Each type is paired with the table it is saved with, so no colour has to be matched to a
    // near one and the comparison can be exact. The empty spans belong to the types that take any
    // colour.
    const Row rows[] = {{IconType::Monochrome, monochromeTable()},
                        {IconType::Icon16, windows16Table()},
                        {IconType::Icon256, table256()},
                        {IconType::Icon24, {}},
                        {IconType::Cursor, {}}};
    for (const Row& r : rows)
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const Bitmap picture = randomPicture(r.colours, seed);
            KilnError error;
            const auto img = ReadIcon(savedFileBytes(picture, r.type), "rt.ico", error);
            ASSERT_TRUE(img) << error.message();
            // Compares whole pictures, with transparent pixels as TransparentColor, so both the
            // colours and the mask have to survive the trip.
            ASSERT_EQ(img->picture(), picture)
                << "type " << static_cast<int>(r.type) << " seed " << seed;
        }
}

// Qt's own ICO reader as a second opinion on the layouts it reads correctly.
// It ignores colours used at 24 bits, so it cannot read the 24-bit first pass,
// and it ignores the AND mask of 24-bit images, where it sees the black that
// the colour rows hold for transparent pixels.
TEST(RoundTrip, AnIndependentReaderAgrees) {
    struct Row {
        IconType type;
        std::span<const RgbQuad> colours;
    };
    const Row rows[] = {{IconType::Monochrome, monochromeTable()},
                        {IconType::Icon16, windows16Table()},
                        {IconType::Icon256, table256()},
                        {IconType::Icon24, {}}};
    for (const Row& r : rows) {
        const Bitmap picture = randomPicture(r.colours, 42);
        const Bytes file = savedFileBytes(picture, r.type);
        QImage qt;
        // The format is named, so Qt does not have to guess it from the bytes. The test needs Qt's
        // ICO image plugin to be there when it runs.
        ASSERT_TRUE(qt.loadFromData(file.data(), static_cast<int>(file.size()), "ICO"));
        // Brings each depth to one form, so that the loop can read colour and alpha in the same
        // way for all of them.
        qt = qt.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(qt.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = qt.pixel(x, y);
                Colour seen = RGB(qRed(p), qGreen(p), qBlue(p));
                // At 24 bits black counts as transparent only where the picture is transparent.
                // Any other colour there still fails, and so does black where the picture has a
                // different colour.
                if (qAlpha(p) == 0 || (r.type == IconType::Icon24 &&
                                       picture.at(x, y) == TransparentColor && seen == Black))
                    seen = TransparentColor;
                ASSERT_EQ(seen, picture.at(x, y))
                    << "type " << static_cast<int>(r.type) << " at (" << x << ", " << y << ")";
            }
    }
}

} // namespace

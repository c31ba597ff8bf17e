// The picture decoders against files that other tools made (tests/data/README.md).
#include "codec/picture/picture_decoder.h"
#include "support/pattern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Decodes stored picture files and compares the kept top-left corner with colours computed for
// each position, so no reference pixels are stored. A table row names a file and the function that
// gives its expected colour at (x, y); decodeFile turns the path into a picture, and expectExact
// or expectNear walks the corner. Lossless formats must match exactly, JPEG only within a
// tolerance. The later tests cover how much is kept, format detection, refusals with their error
// numbers and texts, and agreement between decoding from memory and from a file. The tests share
// only constants, so they can run in any order.
const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";
const std::string Invalid = std::string(KILN_TEST_DATA) + "/invalid/";

using Expected = std::function<Colour(int, int)>;

// For files that store no transparency: the pattern's third argument is White here and
// TransparentColor in withClear, so the choice between the two in a table states whether the
// decoder must report clear pixels.
Colour onWhite(int x, int y) {
    return pattern(x, y, White);
}
Colour withClear(int x, int y) {
    return pattern(x, y, TransparentColor);
}
// The 1-bit file: blue where the pattern is blue or black, red elsewhere.
Colour duo(int x, int y) {
    const Colour c = onWhite(x, y);
    return c == RGB(0, 0, 255) || c == Black ? RGB(0, 0, 255) : RGB(255, 0, 0);
}
// The level depends on the 16-pixel quadrant, and the quadrants repeat every 32 pixels. Top left
// is 64 with a diagonal of 0, top right 128, bottom left 255 and bottom right 192: (5, 5) gives 0,
// (20, 3) gives 128 and (20, 20) gives 192.
int greyLevel(int x, int y) {
    const int qx = x / 16 % 2, qy = y / 16 % 2;
    if (qx == 0 && qy == 0)
        return x % 16 == y % 16 ? 0 : 64;
    if (qy == 0)
        return 128;
    return qx == 0 ? 255 : 192;
}
Colour greys(int x, int y) {
    const int v = greyLevel(x, y);
    return RGB(v, v, v);
}
// Level 192 occurs only in the bottom right quadrant, so testing the level is enough to make
// exactly that quadrant clear.
Colour greysWithClear(int x, int y) {
    return greyLevel(x, y) == 192 ? TransparentColor : greys(x, y);
}

// A failed decode is recorded without stopping the caller, which then gets a default
// DecodedPicture. Callers that go on to read pixels should therefore assert the size first, as
// expectExact does.
DecodedPicture decodeFile(const std::string& path, int keep = KeptSide) {
    KilnError error;
    auto p = decodePictureFile(path, error, keep);
    EXPECT_TRUE(p) << error.message();
    return p ? *p : DecodedPicture{};
}

// The natural size is that of the whole picture, not of the part kept: the 100 x 80 file is listed
// as 100 x 80 although only 32 x 32 of it is compared.
struct ExactCase {
    const char* file;
    int width, height; // natural size
    Expected colour;
};

// ASSERT_EQ returns from this function only, so a file that fails does not keep the calling loop
// from trying the remaining rows.
void expectExact(const ExactCase& c) {
    const DecodedPicture p = decodeFile(Valid + c.file);
    ASSERT_EQ(p.width, c.width) << c.file;
    ASSERT_EQ(p.height, c.height) << c.file;
    // The kept part is cut to 32 a side but never padded: 48 x 40 keeps 32 x 32, and 16 x 16 stays
    // 16 x 16. The 32 has to agree with the default KeptSide that decodeFile passes on.
    ASSERT_EQ(p.topLeft.width(), std::min(c.width, 32)) << c.file;
    ASSERT_EQ(p.topLeft.height(), std::min(c.height, 32)) << c.file;
    for (int y = 0; y < p.topLeft.height(); ++y)
        for (int x = 0; x < p.topLeft.width(); ++x)
            ASSERT_EQ(p.topLeft.at(x, y), c.colour(x, y))
                << c.file << " at (" << x << ", " << y << ")";
}

TEST(DecodeBmp, EveryVariantReadsExactly) {
    const ExactCase rows[] = {
        {"bmp_1bit.bmp", 32, 32, duo},
        {"bmp_4bit.bmp", 32, 32, onWhite},
        {"bmp_8bit.bmp", 32, 32, onWhite},
        {"bmp_16bit_565.bmp", 32, 32, onWhite},
        {"bmp_16bit_555.bmp", 32, 32, onWhite},
        {"bmp_16bit_4444_alpha.bmp", 32, 32, withClear},
        {"pattern.bmp", 32, 32, onWhite},
        {"bmp_32bit_alpha.bmp", 32, 32, withClear},
        {"bmp_rle8.bmp", 32, 32, onWhite},
        {"bmp_rle4.bmp", 32, 32, withClear}, // the delta and ends of line leave it clear
        {"bmp_bitfields_v3.bmp", 32, 32, onWhite},
        {"bmp_topdown.bmp", 32, 32, onWhite},
        {"bmp_os2_4bit.bmp", 32, 32, onWhite},
        {"pattern_100x80.bmp", 100, 80, onWhite},
        {"pattern_16x16.bmp", 16, 16, onWhite},
    };
    for (const ExactCase& c : rows)
        expectExact(c);
}

TEST(DecodePng, EveryVariantReadsExactly) {
    // The 16-bit files are held to the same 8-bit colours as the others, so reducing their samples
    // must land on exact values, not merely close ones.
    const ExactCase rows[] = {
        {"pattern.png", 32, 32, withClear},
        {"png_palette.png", 32, 32, withClear},
        {"png_grey.png", 32, 32, greys},
        {"png_grey16.png", 32, 32, greys},
        {"png_grey_trns.png", 32, 32, greysWithClear},
        {"png_rgba16.png", 32, 32, withClear},
        {"png_interlaced_48x40.png", 48, 40, withClear},
    };
    for (const ExactCase& c : rows)
        expectExact(c);
}

// expectExact looks at no more than 32 x 32, so the full picture is checked here instead. The
// limit of 48 applies to both sides, and the 40 rows fit within it.
TEST(DecodePng, InterlacedRowsBeyondTheKeptOnesComeOutRight) {
    // All 40 rows and 48 columns kept: the last pass reaches every one.
    const DecodedPicture p = decodeFile(Valid + "png_interlaced_48x40.png", 48);
    ASSERT_EQ(p.topLeft.width(), 48);
    ASSERT_EQ(p.topLeft.height(), 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(p.topLeft.at(x, y), withClear(x, y)) << x << ", " << y;
}

TEST(DecodeGif, FirstFrameAtItsPlaceWithItsTransparentIndex) {
    // In the offset file, screen pixel (6, 3) shows pattern pixel (0, 0). The frame reaches to
    // column 37 and row 34, past the 32 x 32 compared, so the function needs no test for its right
    // and bottom edges.
    const ExactCase rows[] = {
        {"pattern.gif", 32, 32, withClear}, // interlaced
        {"gif_two_frames.gif", 32, 32, withClear},
        {"gif_local_table.gif", 32, 32, withClear},
        // The 32 x 32 frame at (6, 3) on a 48 x 40 screen; the screen around
        // it is transparent.
        {"gif_offset.gif", 48, 40,
         [](int x, int y) { return x < 6 || y < 3 ? TransparentColor : withClear(x - 6, y - 3); }},
    };
    for (const ExactCase& c : rows)
        expectExact(c);
}

// An icon decodes to one of its images, so the natural width tells which one was chosen. The
// damaged files must still decode without an error, because decodeFile reports one as a failure.
TEST(DecodeIcon, DamagedImagesArePassedOverWhenAnotherReads) {
    const ExactCase rows[] = {
        // 32 and 16 pixels at 32 bits, their masks left out of the file.
        {"favicon_masks_left_out.ico", 32, 32, withClear},
    };
    for (const ExactCase& c : rows)
        expectExact(c);
    // The 32 x 32 image has bit depth 7: the 48 x 48 one is the nearest left.
    EXPECT_EQ(decodeFile(Valid + "icon_one_entry_damaged.ico").width, 48);
    // The 32 x 32 PNG is cut short: the 16 x 16 one is shown.
    EXPECT_EQ(decodeFile(Valid + "png_entry_short.ico").width, 16);
}

// Each channel may differ by the tolerance: with 24, an expected 128 accepts 104 to 152. The
// skipped diagonal band applies in every quadrant, so (21, 6) is left out because 5 and 6 differ
// by 1, while (3, 9) is compared.
void expectNear(const Bitmap& got, const Expected& want, int tolerance, const std::string& name) {
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const Colour g = got.at(x, y), w = want(x, y);
            // Edges between quadrants ring in JPEG; their neighbours are left out.
            if (x % 16 == 15 || x % 16 == 0 || y % 16 == 15 || y % 16 == 0 ||
                std::abs(x % 16 - y % 16) <= 1)
                continue;
            ASSERT_LE(std::abs(redOf(g) - redOf(w)), tolerance) << name << " " << x << "," << y;
            ASSERT_LE(std::abs(greenOf(g) - greenOf(w)), tolerance) << name << " " << x << "," << y;
            ASSERT_LE(std::abs(blueOf(g) - blueOf(w)), tolerance) << name << " " << x << "," << y;
        }
}

TEST(DecodeJpeg, BaselineProgressiveGreyAndCmykColoursComeBackNear) {
    const struct {
        const char* file;
        Expected colour;
    } rows[] = {{"pattern.jpg", onWhite},
                {"jpeg_progressive.jpg", onWhite},
                {"jpeg_grey.jpg", greys},
                {"jpeg_cmyk.jpg", onWhite},
                {"jpeg_progressive_100x120.jpg", onWhite},
                {"jpeg_baseline_100x120.jpg", onWhite}};
    for (const auto& r : rows) {
        const DecodedPicture p = decodeFile(Valid + r.file);
        // expectNear loops over the bitmap it is given, so an empty one would pass without a
        // single comparison. These size checks rule that out.
        ASSERT_EQ(p.topLeft.width(), 32) << r.file;
        ASSERT_EQ(p.topLeft.height(), 32) << r.file;
        expectNear(p.topLeft, r.colour, 24, r.file);
    }
}

// Exact equality is fair even for a lossy format, since both pictures come from the same decoder
// and file and differ only in how much is kept. The limit of 120 covers the full height and more
// than the 100 columns.
TEST(DecodeJpeg, KeptRowsEqualThoseOfAWholeDecode) {
    for (const char* file : {"jpeg_progressive_100x120.jpg", "jpeg_baseline_100x120.jpg"}) {
        const DecodedPicture corner = decodeFile(Valid + file);
        const DecodedPicture whole = decodeFile(Valid + file, 120);
        EXPECT_EQ(corner.width, 100);
        EXPECT_EQ(corner.height, 120);
        ASSERT_EQ(whole.topLeft.height(), 120) << file;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(corner.topLeft.at(x, y), whole.topLeft.at(x, y))
                    << file << " at (" << x << ", " << y << ")";
    }
}

// The limit changes the kept corner, not the reported natural size. A limit of 0 is valid too: the
// decode succeeds and keeps nothing.
TEST(DecodePicture, KeepsAsManyRowsAndColumnsAsAsked) {
    const DecodedPicture p = decodeFile(Valid + "pattern_100x80.bmp", 10);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 80);
    EXPECT_EQ(p.topLeft.width(), 10);
    EXPECT_EQ(p.topLeft.height(), 10);
    EXPECT_EQ(decodeFile(Valid + "pattern.png", 0).topLeft.width(), 0);
}

// A signature must be complete: seven of PNG's eight bytes are not enough, and an empty head is
// Unknown rather than an error. GIF is accepted as 87a or 89a only, and the types 1 (icon) and 2
// (cursor) both count as Icon.
TEST(DetectPictureFormat, ByTheFirstBytesAlone) {
    const struct {
        std::vector<std::uint8_t> head;
        PictureFormat format;
    } rows[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, PictureFormat::Png},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, PictureFormat::Unknown},
        {{0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
        {{'G', 'I', 'F', '8', '9', 'a'}, PictureFormat::Gif},
        {{'G', 'I', 'F', '8', '7', 'a'}, PictureFormat::Gif},
        {{'G', 'I', 'F', '8', '8', 'a'}, PictureFormat::Unknown},
        {{'B', 'M'}, PictureFormat::Bmp},
        {{0, 0, 1, 0}, PictureFormat::Icon},
        {{0, 0, 2, 0}, PictureFormat::Icon},
        {{0, 0, 3, 0}, PictureFormat::Unknown},
        {{}, PictureFormat::Unknown},
    };
    for (const auto& r : rows)
        EXPECT_EQ(detectPictureFormat(r.head), r.format) << r.head.size();
}

// The two limits are separate. 16384 x 8192 is exactly 134217728 pixels and within both, while
// 16384 x 16384 passes the side limit and exceeds the total.
const std::string TooLarge =
    "the picture is too large (more than 16384 pixels a side or 134217728 pixels in all)";

// Damaged or hostile files: each is refused naming the file and the fault.
TEST(DecodePicture, DamagedFilesAreRefusedWithTheirFault) {
    const struct {
        const char* file;
        std::string fault;
    } rows[] = {
        {"bmp_rows_cut_short.bmp", "the pixel rows of the bitmap are cut short"},
        {"bmp_huge_width.bmp", TooLarge},
        {"bmp_depth_7.bmp", "the bitmap has an unknown bit depth of 7"},
        {"bmp_header_size_99.bmp", "a bitmap header of unsupported size 99"},
        {"bmp_rle8_cut_short.bmp", "the run-length data of the bitmap is cut short"},
        {"png_cut_in_data.png", "the PNG data is damaged or cut short"},
        {"png_huge.png", TooLarge},
        {"png_bad_crc.png", "the PNG data is damaged or cut short"},
        {"jpeg_cut_before_frame.jpg", "the JPEG data ends before its frame header"},
        {"jpeg_huge.jpg", TooLarge},
        {"gif_cut_in_data.gif", "the GIF data is damaged or cut short"},
        {"gif_no_image.gif", "the GIF holds no image"},
        {"gif_huge.gif", TooLarge},
        {"empty.png", "not a picture format the editor reads"},
        {"not_a_picture.ico", "not a picture format the editor reads"},
        {"zero_images.ico", "the file holds no images"},
        {"png_entries_short.ico", "the PNG data of image 1 is damaged or cut short"},
    };
    for (const auto& r : rows) {
        const std::string path = Invalid + r.file;
        // A new error for each file, so a number or text left by the previous row cannot satisfy
        // the checks.
        KilnError error;
        EXPECT_FALSE(decodePictureFile(path, error)) << path;
        EXPECT_EQ(error.number, error_code::InvalidPicture) << path;
        // With a start position of 0, rfind can match only at the beginning, so this checks a
        // prefix. Further detail may follow the fault without failing the row.
        EXPECT_EQ(error.description.rfind("Invalid picture: " + path + ": " + r.fault, 0), 0u)
            << error.description;
    }
}

// Binary mode and the stream buffer iterator keep line ends and whitespace bytes as they are. A
// file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DecodePicture, MemoryAndFileGiveTheSamePicture) {
    // One file of each of the five formats, so both entry points are compared on every decoder.
    for (const char* file : {"bmp_rle4.bmp", "png_palette.png", "jpeg_progressive.jpg",
                             "gif_offset.gif", "favicon_masks_left_out.ico"}) {
        KilnError error;
        const auto fromMemory = decodePicture(bytesOf(Valid + file), file, error);
        ASSERT_TRUE(fromMemory) << error.message();
        const DecodedPicture fromFile = decodeFile(Valid + file);
        EXPECT_EQ(fromMemory->width, fromFile.width) << file;
        EXPECT_EQ(fromMemory->topLeft, fromFile.topLeft) << file;
    }
}

TEST(DecodePicture, FileErrorsCarryTheirNumbers) {
    KilnError error;
    EXPECT_FALSE(decodePictureFile(Valid + "no such file.png", error));
    EXPECT_EQ(error.number, error_code::FileNotFound);
    // The path is the folder itself: it exists but cannot be read as a file, which has a number of
    // its own. The error is reused, so this call must replace the FileNotFound left by the first.
    EXPECT_FALSE(decodePictureFile(Valid, error));
    EXPECT_EQ(error.number, error_code::PathFileAccess);
}

} // namespace

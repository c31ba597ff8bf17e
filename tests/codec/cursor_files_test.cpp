// Cursors with a hot spot: the standard cursor, the X cursor, the hot spot
// read back by our reader and the picture loader, and "X,Y" as kilnconv
// takes it.
#include "codec/icon/cursor_writer.h"
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_type.h"
#include "codec/icon/icon_writer.h"
#include "codec/picture/picture_decoder.h"
#include "codec/xcursor/xcursor_writer.h"
#include "iconfile/icon_test_files.h"
#include "import/picture_loader.h"

#include <gtest/gtest.h>

using namespace testicons;

namespace {

// Opaque colours that differ in every channel and by place, a transparent
// column at x = 2 and a transparent pixel in the bottom-left corner.
Bitmap sampleCursor() {
    Bitmap b(32, 32);
    // Red is a multiple of 8 here, so no computed colour can equal the transparent key RGB(197,
    // 197, 197) by accident; the pixels set to the key below are the only transparent ones.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = RGB(8 * x, 255 - 8 * y, (x * y) % 256);
    for (int y = 0; y < 32; ++y)
        b.at(2, y) = TransparentColor;
    b.at(0, 31) = TransparentColor;
    return b;
}

// One row of the parameterised tests. The name becomes part of the gtest test name, which allows
// only letters, digits and underscores, so new rows need plain names.
struct HotSpotCase {
    const char* name;
    HotSpot hot;
};

// The four corners are the extreme values 0 and 31 on each axis. The middle has x = 16 and y = 15,
// so that swapped coordinates would show there too.
const HotSpotCase Corners[] = {
    {"TopLeft", {0, 0}},       {"TopRight", {31, 0}}, {"BottomLeft", {0, 31}},
    {"BottomRight", {31, 31}}, {"Middle", {16, 15}},
};

class StandardCursor : public ::testing::TestWithParam<HotSpotCase> {};

TEST_P(StandardCursor, DirectoryEntryHoldsTheHotSpotAndTheImageIsTheSecondPassLayout) {
    const HotSpot hot = GetParam().hot;
    const Bitmap image = sampleCursor();
    const Bytes f = savedFileBytes(image, IconType::Cursor, hot);
    // 22 bytes of directory, 40 of header, 32 rows of 96 colour bytes (3072) and 32 mask rows of 4
    // bytes (128) make 3262. The 3240 and 3200 checked below are the same sum without the
    // directory, then without the header as well.
    ASSERT_EQ(f.size(), 3262u);
    EXPECT_EQ(u16(f, at::Reserved), 0);
    EXPECT_EQ(u16(f, at::Type), 2);
    EXPECT_EQ(u16(f, at::Count), 1);
    EXPECT_EQ(f[at::EntryWidth], 32);
    EXPECT_EQ(f[at::EntryHeight], 32);
    EXPECT_EQ(f[at::ColourCount], 0);
    // In a type 2 file the two entry fields that an icon uses for planes and bit count carry the
    // hot spot's x and y. The real depth is therefore read from the image's own header, checked as
    // 24 below.
    EXPECT_EQ(u16(f, at::EntryPlanes), hot.x);
    EXPECT_EQ(u16(f, at::EntryBitCount), hot.y);
    EXPECT_EQ(u32(f, at::BytesInRes), 3240u);
    EXPECT_EQ(u32(f, at::ImageOffset), 22u);
    EXPECT_EQ(u16(f, at::InfoBitCount), 24);
    EXPECT_EQ(u32(f, at::ClrUsed), 0u);
    EXPECT_EQ(u32(f, at::ImageSize), 3200u);
    // No colour table: the bottom row starts at 62, and its first pixel,
    // (0, 31), is transparent: black, with the first mask bit set.
    EXPECT_EQ(f[62], 0);
    EXPECT_EQ(f[63], 0);
    EXPECT_EQ(f[64], 0);
    EXPECT_EQ(f[icon_layout::SecondPassMaskAt], 0x80 | 0x20); // x = 0 and the column x = 2
    // (1, 31): blue, green, red.
    const Colour c = image.at(1, 31);
    // The pixel at x = 1 starts three bytes after the row's start, at 62 + 3 = 65.
    EXPECT_EQ(f[65], blueOf(c));
    EXPECT_EQ(f[66], greenOf(c));
    EXPECT_EQ(f[67], redOf(c));

    // Everything after the directory is what the second pass writes.
    KilnError error;
    // The mask is taken from the file just written, because secondPassBytes needs one beside the
    // picture to build the bytes compared here.
    const std::optional<IconImage> back = ReadIcon(f, "cursor", error);
    ASSERT_TRUE(back) << error.message();
    const Bytes second = secondPassBytes(image, back->mask);
    // The first 22 bytes are left out of the comparison, since the directory entry is where the
    // hot spot is stored.
    EXPECT_TRUE(std::equal(f.begin() + 22, f.end(), second.begin() + 22));
}

// A full round trip. Transparent pixels are stored as black with a mask bit set, so equality with
// the sample also shows that picture() puts the transparent key back where the mask says so.
TEST_P(StandardCursor, OurReaderGivesBackTheHotSpotAndThePixels) {
    const HotSpot hot = GetParam().hot;
    KilnError error;
    const std::optional<IconImage> back =
        ReadIcon(savedFileBytes(sampleCursor(), IconType::Cursor, hot), "cursor", error);
    ASSERT_TRUE(back) << error.message();
    EXPECT_EQ(back->bitCount, 24);
    EXPECT_EQ(back->hotSpot, hot);
    EXPECT_EQ(back->picture(), sampleCursor());
}

INSTANTIATE_TEST_SUITE_P(HotSpots, StandardCursor, ::testing::ValuesIn(Corners),
                         [](const auto& row) { return std::string(row.param.name); });

// A plain TEST beside the parameterised ones: it runs once, not once for each corner.
TEST(StandardCursor, WithoutAHotSpotEveryTypeKeepsItsBytes) {
    const Bitmap image = sampleCursor();
    // The cursor stays the first pass at 24 bits: type 1, planes and bit
    // count 0, the one-entry table, 3266 bytes.
    const Bytes cursor = savedFileBytes(image, IconType::Cursor, std::nullopt);
    // An empty optional and a left-out argument must mean the same, so callers that know nothing
    // of hot spots get unchanged files.
    EXPECT_EQ(cursor, savedFileBytes(image, IconType::Cursor));
    EXPECT_EQ(cursor, firstPassBytes(image, 24));
    // Four bytes more than the 3262 of a cursor with a hot spot: the single colour table entry.
    EXPECT_EQ(cursor.size(), 3266u);
    EXPECT_EQ(u16(cursor, at::Type), 1);
    EXPECT_EQ(u16(cursor, at::EntryPlanes), 0);
    EXPECT_EQ(u16(cursor, at::EntryBitCount), 0);
    EXPECT_EQ(u32(cursor, at::ClrUsed), 1u);
    KilnError error;
    // This file says type 1, so its zero planes and bit count must not be taken for a hot spot at
    // (0, 0).
    EXPECT_FALSE(ReadIcon(cursor, "cursor", error)->hotSpot);
    // Icons have no hot spot to carry.
    for (IconType t : {IconType::Icon24, IconType::Icon256, IconType::Icon16, IconType::Monochrome})
        EXPECT_EQ(savedFileBytes(image, t, HotSpot{5, 6}), savedFileBytes(image, t))
            << static_cast<int>(t);
}

TEST(StandardCursor, TheLoaderKeepsAHotSpotOnlyInsideTheKeptCorner) {
    TempFolder dir;
    Bytes f = savedFileBytes(sampleCursor(), IconType::Cursor, HotSpot{7, 9});
    const std::string path = dir.file("a.cur");
    writeBytes(path, f);
    KilnError error;
    std::optional<LoadedPicture> loaded = LoadPictureWithHotSpot(path, error);
    ASSERT_TRUE(loaded) << error.message();
    EXPECT_EQ(loaded->hotSpot, (HotSpot{7, 9}));
    EXPECT_EQ(loaded->picture, sampleCursor());

    // A hot spot beyond the picture marks no pixel of it.
    f[at::EntryPlanes] = 40;
    // Only the low byte of the 16-bit x was changed; its high byte is already 0 because x was 7.
    // The file now claims (40, 9), and 40 lies outside the 32 columns.
    writeBytes(path, f);
    loaded = LoadPictureWithHotSpot(path, error);
    ASSERT_TRUE(loaded) << error.message();
    EXPECT_FALSE(loaded->hotSpot);

    // A picture that is no cursor has none.
    writeBytes(path, savedFileBytes(sampleCursor(), IconType::Icon24));
    loaded = LoadPictureWithHotSpot(path, error);
    ASSERT_TRUE(loaded) << error.message();
    EXPECT_FALSE(loaded->hotSpot);
}

// Both images are 24 bits deep, while the entries' bit count fields hold 4 and 1, which are hot
// spot rows here. The 32 x 32 image must be chosen and its own pair returned, not the pair of the
// first entry.
TEST(StandardCursor, ACursorOfSeveralImagesGivesTheHotSpotOfTheImageChosen) {
    const auto colour = [](int, int) { return 0x102030u; };
    const auto none = [](int, int) { return false; };
    File f;
    f.directory.type = 2;
    f.directory.count = 2;
    f.images.push_back(bitmapImage(16, 16, 24, colour, none));
    f.images.push_back(bitmapImage(32, 32, 24, colour, none));
    f.images[0].entry.planes = 3;
    f.images[0].entry.bitCount = 4;
    f.images[1].entry.planes = 30;
    f.images[1].entry.bitCount = 1;
    KilnError error;
    const std::optional<IconImage> back = ReadIcon(f.bytes(), "two", error);
    ASSERT_TRUE(back) << error.message();
    EXPECT_EQ(back->width(), 32);
    EXPECT_EQ(back->hotSpot, (HotSpot{30, 1}));
}

TEST(XCursorFile, HeaderTableAndImageChunkHoldTheirFields) {
    const Bitmap image = sampleCursor();
    const Bytes f = xcursorBytes(image, {31, 4});
    // 16 bytes of file header, 12 for one table entry, 36 of chunk header and 32 x 32 x 4 = 4096
    // of pixels make 4160. The chunk thus starts at 28 and its pixels at 64, the offsets used
    // below.
    ASSERT_EQ(f.size(), 4160u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "Xcur");
    const struct {
        const char* field;
        std::size_t offset;
        std::uint32_t value;
    } rows[] = {
        {"header size", 4, 16},
        {"file version", 8, 0x10000},
        {"table entries", 12, 1},
        {"entry type", 16, 0xFFFD0002},
        {"entry nominal size", 20, 32},
        {"entry position", 24, 28},
        {"chunk header size", 28, 36},
        {"chunk type", 32, 0xFFFD0002},
        {"chunk nominal size", 36, 32},
        {"image version", 40, 1},
        {"width", 44, 32},
        {"height", 48, 32},
        {"hot spot x", 52, 31},
        {"hot spot y", 56, 4},
        {"delay", 60, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(u32(f, r.offset), r.value) << r.field;
    // Pixels top-down, ARGB: the transparent column is all zero, the others
    // opaque with their own colour.
    auto pixel = [&](int x, int y) {
        return u32(f, 64 + 4 * static_cast<std::size_t>(y * 32 + x));
    };
    EXPECT_EQ(pixel(2, 0), 0u);
    // This pixel also settles the row order: written bottom-up, the same place would hold the
    // opaque green of (0, 0).
    EXPECT_EQ(pixel(0, 31), 0u);
    // (5, 1) is RGB(40, 247, 5), expected as 0xFF28F705. The three channels differ, so a swap of
    // red and blue would be caught.
    const Colour c = image.at(5, 1);
    EXPECT_EQ(pixel(5, 1), 0xFF000000u | static_cast<std::uint32_t>(redOf(c)) << 16 |
                               static_cast<std::uint32_t>(greenOf(c)) << 8 |
                               static_cast<std::uint32_t>(blueOf(c)));
    EXPECT_EQ(pixel(0, 0), 0xFF00FF00u); // RGB(0, 255, 0)
}

TEST(XCursorFile, WritesTheFileOrSaysWhyNot) {
    TempFolder dir;
    const std::string path = dir.file("pointer");
    // The result tests true on failure, so ASSERT_FALSE is the check for success.
    ASSERT_FALSE(WriteXCursorFile(path, sampleCursor(), {}));
    EXPECT_EQ(readBytes(path), xcursorBytes(sampleCursor(), {}));
    EXPECT_TRUE(WriteXCursorFile(dir.file("missing/pointer"), sampleCursor(), {}));
    // A failed write must not create the missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// Accepted text is digits, one comma and digits, with both numbers from 0 to 31. Leading zeros
// keep the number decimal, so "007" is 7. Signs, spaces and a third number are refused, and so is
// a number too large for 32 bits.
TEST(HotSpotText, OnlyTwoSmallDecimalNumbersInsideThePicture) {
    const struct {
        const char* text;
        std::optional<HotSpot> expected;
    } rows[] = {
        {"0,0", HotSpot{0, 0}},
        {"31,31", HotSpot{31, 31}},
        {"5,17", HotSpot{5, 17}},
        {"007,2", HotSpot{7, 2}},
        {"32,0", std::nullopt},
        {"0,32", std::nullopt},
        {"-1,0", std::nullopt},
        {"+1,0", std::nullopt},
        {" 1,2", std::nullopt},
        {"1,2 ", std::nullopt},
        {"1", std::nullopt},
        {"1,", std::nullopt},
        {",1", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1;2", std::nullopt},
        {"", std::nullopt},
        {"99999999999,0", std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(parseHotSpot(r.text), r.expected) << '"' << r.text << '"';
}

} // namespace

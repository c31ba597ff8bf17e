/*
 * Checks the icon writer's output byte by byte, mostly in memory, against offsets and pixel values
 * worked out for 32 x 32 bitmaps. The parameterised tests run firstPassBytes at 1, 4, 8 and 24
 * bits, each with its own row of expected numbers. Later tests pin single pixels at one depth, the
 * separate second-pass layout, and the helpers for nearest colours, bit strings and pixel copying.
 * WriteIconFile is tested on disk inside a TempFolder. Rows are stored bottom-up, so a pixel at y
 * 31 is looked for at the start of the colour rows or of the mask.
 */
#include "codec/icon/colour_tables.h"
#include "codec/icon/icon_writer.h"
#include "iconfile/icon_test_files.h"

#include <gtest/gtest.h>

using namespace testicons;

namespace {

// Expected layout at one depth. The parts follow each other as 62 bytes of headers, colour table,
// colour rows and mask, so a change in one size moves every later offset.
struct DepthCase {
    const char* name;
    int depth;
    std::uint8_t colourCount;
    std::uint32_t bytesInRes;
    std::uint32_t imageSize;
    std::uint32_t clrUsed;
    std::size_t tableBytes;
    std::size_t rowBytes;
    // Counted from the start of the file as 62 + tableBytes + rowBytes: at 4 bits, 62 + 64 + 512 =
    // 638.
    std::size_t maskAt;
    // The mask adds 32 rows of 4 bytes, 128 in all: at 4 bits, 638 + 128 = 766.
    std::size_t length;
};

const DepthCase Depths[] = {
    {"monochrome", 1, 0, 304, 128, 0, 8, 128, 198, 326},
    {"colours16", 4, 16, 744, 2, 0, 64, 512, 638, 766},
    {"colours256", 8, 0, 2216, 1152, 256, 1024, 1024, 2110, 2238},
    {"bits24", 24, 0, 3244, 1153, 1, 4, 3072, 3138, 3266},
};

Bitmap opaqueImage(Colour c = White) {
    return Bitmap(32, 32, c);
}

class FirstPass : public ::testing::TestWithParam<DepthCase> {};

TEST_P(FirstPass, HeaderHoldsEveryFieldOfTheLayout) {
    const DepthCase& d = GetParam();
    const Bytes f = firstPassBytes(opaqueImage(), d.depth);
    ASSERT_EQ(f.size(), d.length);
    EXPECT_EQ(u16(f, at::Reserved), 0);
    EXPECT_EQ(u16(f, at::Type), 1);
    EXPECT_EQ(u16(f, at::Count), 1);
    EXPECT_EQ(f[at::EntryWidth], 32);
    EXPECT_EQ(f[at::EntryHeight], 32);
    EXPECT_EQ(f[at::ColourCount], d.colourCount);
    EXPECT_EQ(f[at::EntryReserved], 0);
    EXPECT_EQ(u16(f, at::EntryPlanes), 0);
    EXPECT_EQ(u16(f, at::EntryBitCount), 0);
    EXPECT_EQ(u32(f, at::BytesInRes), d.bytesInRes);
    // The entry's size leaves out the 22 bytes of directory and entry before the image: for
    // monochrome, 326 - 22 = 304.
    EXPECT_EQ(u32(f, at::BytesInRes), d.length - 22);
    EXPECT_EQ(u32(f, at::ImageOffset), 22u);
    EXPECT_EQ(u32(f, at::HeaderSize), 40u);
    EXPECT_EQ(u32(f, at::InfoWidth), 32u);
    EXPECT_EQ(u32(f, at::InfoHeight), 64u);
    EXPECT_EQ(u16(f, at::InfoPlanes), 1);
    EXPECT_EQ(u16(f, at::InfoBitCount), d.depth);
    EXPECT_EQ(u32(f, at::Compression), 0u);
    EXPECT_EQ(u32(f, at::ImageSize), d.imageSize);
    EXPECT_EQ(u32(f, at::XPelsPerMeter), 0u);
    EXPECT_EQ(u32(f, at::YPelsPerMeter), 0u);
    EXPECT_EQ(u32(f, at::ClrUsed), d.clrUsed);
    EXPECT_EQ(u32(f, at::ClrImportant), 0u);
    EXPECT_EQ(at::ColourTable + d.tableBytes + d.rowBytes, d.maskAt);
    EXPECT_EQ(icon_layout::firstPassMaskAt(d.depth), d.maskAt);
}

TEST_P(FirstPass, ColourTableStartsWithPureBlack) {
    const DepthCase& d = GetParam();
    const Bytes f = firstPassBytes(opaqueImage(), d.depth);
    const Bytes table(f.begin() + at::ColourTable,
                      f.begin() + static_cast<long>(at::ColourTable + d.tableBytes));
    // No black entry is expected at 24 bits, but these four bytes still push the pixels from
    // offset 62 to 66.
    if (d.depth == 24) {
        EXPECT_EQ(table, Bytes({0x20, 0x20, 0x20, 0x20}));
        return;
    }
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 4), Bytes({0, 0, 0, 0}));
    for (std::size_t i = 3; i < table.size(); i += 4)
        EXPECT_EQ(table[i], 0) << "reserved byte of entry " << i / 4;
}

TEST_P(FirstPass, TransparentPixelAtBottomLeftSetsTheFirstMaskBit) {
    const DepthCase& d = GetParam();
    Bitmap img = opaqueImage();
    img.at(0, 31) = TransparentColor;
    const Bytes f = firstPassBytes(img, d.depth);
    // The bottom row comes first and x 0 takes the top bit, so bit 7 of the first mask byte is
    // set. The loop then shows that no opaque pixel sets a bit of its own.
    EXPECT_EQ(f[d.maskAt], 0x80);
    for (std::size_t i = d.maskAt + 1; i < f.size(); ++i)
        ASSERT_EQ(f[i], 0) << "mask byte " << i - d.maskAt;
}

TEST_P(FirstPass, AllTransparentGivesFullMaskAndBlackColourRows) {
    const DepthCase& d = GetParam();
    const Bytes f = firstPassBytes(opaqueImage(TransparentColor), d.depth);
    const std::size_t rowsAt = at::ColourTable + d.tableBytes;
    // Drawing an icon XORs the colour with the screen where the mask bit is 1, so any colour but
    // black would change the background there.
    for (std::size_t i = rowsAt; i < d.maskAt; ++i)
        ASSERT_EQ(f[i], 0) << "colour byte at " << i;
    for (std::size_t i = d.maskAt; i < f.size(); ++i)
        ASSERT_EQ(f[i], 0xFF) << "mask byte at " << i;
}

// An opaque black pixel and a transparent one store the same colour bytes, so the mask alone tells
// them apart.
TEST_P(FirstPass, OpaqueBlackHasTransparentColourBytesButMaskZero) {
    const DepthCase& d = GetParam();
    Bitmap img = opaqueImage();
    img.at(0, 31) = Black;
    img.at(1, 31) = TransparentColor;
    const Bytes f = firstPassBytes(img, d.depth);
    EXPECT_EQ(f[d.maskAt], 0x40); // bit 7 (x 0) opaque, bit 6 (x 1) transparent
    // Both pixels land on the black entry (index 0) or on black bytes.
    const auto rows = f.begin() + static_cast<long>(at::ColourTable + d.tableBytes);
    switch (d.depth) {
    case 1:
        EXPECT_EQ(rows[0], 0x3F); // x 0 and 1 black (0), the rest white (1)
        break;
    case 4:
        EXPECT_EQ(rows[0], 0x00);
        break;
    case 8:
        EXPECT_EQ(Bytes(rows, rows + 2), Bytes(2, 0));
        break;
    default:
        EXPECT_EQ(Bytes(rows, rows + 6), Bytes(6, 0));
    }
}

TEST_P(FirstPass, WritingOverALargerFileLeavesExactlyTheLayoutsLength) {
    const DepthCase& d = GetParam();
    TempFolder dir;
    const std::string path = dir.file("big.ico");
    // Longer than the largest layout, 3266 bytes, so a write that failed to shorten the file would
    // leave 0xAB bytes at its end.
    writeBytes(path, Bytes(10000, 0xAB));
    // The result holds an error only on failure, so false here means success.
    ASSERT_FALSE(WriteIconFile(path, opaqueImage(), d.depth));
    EXPECT_EQ(readBytes(path), firstPassBytes(opaqueImage(), d.depth));
}

// GoogleTest builds each test's name from this string, so names in the table must be unique and
// keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Depths, FirstPass, ::testing::ValuesIn(Depths),
                         [](const auto& p) { return std::string(p.param.name); });

// Tiny pictures in the bottom row (y 31, the first row in the file) with the
// exact bytes each depth stores for them.
TEST(FirstPassRows, MonochromePacksEightPixelsPerByteLeftmostHigh) {
    Bitmap img = opaqueImage(Black);
    img.at(0, 31) = White;
    img.at(2, 31) = RGB(200, 200, 200); // nearer white
    img.at(3, 31) = RGB(100, 100, 100); // nearer black
    img.at(31, 0) = White;              // last byte of the last row
    const Bytes f = firstPassBytes(img, 1);
    // Colour rows start at 62 + 8 = 70. Pixels 0 to 3 give the bits 1, 0, 1, 1 less the last,
    // which falls to black: 1010 0000.
    EXPECT_EQ(f[70], 0xA0);
    EXPECT_EQ(f[70 + 127], 0x01);
}

TEST(FirstPassRows, SixteenColoursPutEvenPixelsInTheHighNibble) {
    Bitmap img = opaqueImage(Black);
    img.at(0, 31) = RGB(255, 0, 0);     // index 9
    img.at(1, 31) = RGB(0, 0, 255);     // index 12
    img.at(2, 31) = RGB(250, 10, 10);   // nearest is red
    img.at(3, 31) = RGB(100, 100, 100); // nearest is grey 128, index 8
    const Bytes f = firstPassBytes(img, 4);
    // Rows start at 62 + 64 = 126. Indexes 9 and 12 share the first byte, 9 and 8 the second.
    EXPECT_EQ(f[126], 0x9C);
    EXPECT_EQ(f[127], 0x98);
}

TEST(FirstPassRows, TwoHundredFiftySixColoursStoreOneIndexPerByte) {
    Bitmap img = opaqueImage(Black);
    img.at(0, 31) = RGB(51, 102, 153);  // cube entry 16 + 1 * 36 + 2 * 6 + 3
    img.at(1, 31) = RGB(128, 128, 128); // standard grey, index 8
    img.at(2, 31) = RGB(18, 18, 18);    // second step of the grey ramp
    img.at(3, 31) = White;              // standard white comes before the cube's
    const Bytes f = firstPassBytes(img, 8);
    // Rows start at 62 + 1024 = 1086. White is also in the cube, at 16 + 5 * 36 + 5 * 6 + 5 = 231,
    // so the 15 below shows that the lower index wins a tie.
    EXPECT_EQ(f[1086], 67);
    EXPECT_EQ(f[1087], 8);
    EXPECT_EQ(f[1088], 233);
    EXPECT_EQ(f[1089], 15);
}

TEST(FirstPassRows, TwentyFourBitsStoreExactColoursBlueFirst) {
    Bitmap img = opaqueImage(Black);
    img.at(0, 31) = RGB(1, 2, 3);
    img.at(1, 31) = RGB(197, 197, 196); // one off TransparentColor: an opaque colour
    img.at(31, 0) = RGB(10, 20, 30);
    const Bytes f = firstPassBytes(img, 24);
    // Pixels start at 66, after the four table bytes. The last one, x 31 of y 0, ends at 66 + 3072
    // = 3138, where the mask begins.
    EXPECT_EQ(Bytes(f.begin() + 66, f.begin() + 72), Bytes({3, 2, 1, 196, 197, 197}));
    EXPECT_EQ(Bytes(f.begin() + 3135, f.begin() + 3138), Bytes({30, 20, 10}));
    EXPECT_EQ(f[3138], 0); // neither is masked
}

TEST(ColourTables, StandardColoursMapToThemselves) {
    for (std::size_t i = 0; i < windows16Table().size(); ++i) {
        const RgbQuad q = windows16Table()[i];
        const Colour c = RGB(q.red, q.green, q.blue);
        EXPECT_EQ(nearestIndex(windows16Table(), c), static_cast<int>(i));
        // The 256-colour table has to keep the sixteen standard colours at the same indexes, ahead
        // of any equal colour later in the table.
        EXPECT_EQ(nearestIndex(table256(), c), static_cast<int>(i));
    }
    EXPECT_EQ(nearestIndex(monochromeTable(), Black), 0);
    EXPECT_EQ(nearestIndex(table256(), Black), 0);
}

TEST(WriteIconFile, UnknownDepthWritesNothing) {
    TempFolder dir;
    const std::string existing = dir.file("keep.ico");
    writeBytes(existing, Bytes{1, 2, 3});
    for (int depth : {0, 2, 16, 32}) {
        // An unsupported depth reports no error, so an empty result alone does not prove that a
        // file was written.
        EXPECT_FALSE(WriteIconFile(existing, opaqueImage(), depth));
        EXPECT_FALSE(WriteIconFile(dir.file("new.ico"), opaqueImage(), depth));
    }
    EXPECT_EQ(readBytes(existing), Bytes({1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.ico")));
}

TEST(WriteIconFile, MissingFolderIsPathNotFound) {
    TempFolder dir;
    // The folder "gone" is never created; the writer has to report it, not make it.
    const auto error = WriteIconFile(dir.file("gone/a.ico"), opaqueImage(), 4);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, error_code::PathNotFound);
}

// Here transparency comes from a second bitmap, white meaning transparent, and not from
// TransparentColor. There is no colour table, so pixels start at 62 and the mask at 62 + 3072 =
// 3134.
TEST(SecondPass, LayoutOfTheRewrite) {
    Bitmap image(32, 32, RGB(10, 20, 30));
    Bitmap mask(32, 32, Black);
    mask.at(0, 31) = White; // transparent: black bytes whatever the image holds
    image.at(1, 31) = RGB(1, 2, 3);
    const Bytes f = secondPassBytes(image, mask);
    ASSERT_EQ(f.size(), icon_layout::SecondPassLength);
    EXPECT_EQ(u16(f, at::Type), 1);
    EXPECT_EQ(f[at::ColourCount], 0);
    EXPECT_EQ(Bytes(f.begin() + at::EntryPlanes, f.begin() + 14), Bytes({1, 0, 1, 0}));
    EXPECT_EQ(u32(f, at::BytesInRes), 3240u);
    EXPECT_EQ(u32(f, at::ImageOffset), 22u);
    EXPECT_EQ(u32(f, at::HeaderSize), 40u);
    EXPECT_EQ(u32(f, at::InfoHeight), 64u);
    EXPECT_EQ(u16(f, at::InfoBitCount), 24);
    // 3072 colour bytes and 128 mask bytes; the 40-byte header brings that to the 3240 checked
    // above.
    EXPECT_EQ(u32(f, at::ImageSize), 3200u);
    EXPECT_EQ(u32(f, at::ClrUsed), 0u);
    EXPECT_EQ(Bytes(f.begin() + 62, f.begin() + 68), Bytes({0, 0, 0, 3, 2, 1}));
    EXPECT_EQ(f[3134], 0x80);
    EXPECT_EQ(f[3261], 0x00);
}

TEST(BitsToByte, FirstCharacterIsTheMostSignificantBit) {
    EXPECT_EQ(BitsToByte("10000000"), 128);
    EXPECT_EQ(BitsToByte("00000001"), 1);
    EXPECT_EQ(BitsToByte("11111111"), 255);
    EXPECT_EQ(BitsToByte("00000000"), 0);
    // An uneven pattern, 64 + 32 + 4 + 1 = 101, which would give another value if read from the
    // other end.
    EXPECT_EQ(BitsToByte("01100101"), 0x65);
}

TEST(ChangePixels, ReplacesExactlyTheTransparentColourInsideTheArea) {
    Bitmap src(32, 32, TransparentColor);
    src.at(5, 5) = RGB(197, 197, 196);
    Bitmap dst(32, 32, RGB(9, 9, 9));
    // The area covers x 4 to 6 and y 4 to 5. Its width and height differ so that swapping them
    // would show at (6, 5) and (4, 6).
    ASSERT_TRUE(ChangePixels(src, 4, 4, 3, 2, TransparentColor, RGB(1, 1, 1), dst));
    EXPECT_EQ(dst.at(4, 4), RGB(1, 1, 1));
    EXPECT_EQ(dst.at(5, 5), RGB(197, 197, 196));
    EXPECT_EQ(dst.at(6, 5), RGB(1, 1, 1));
    EXPECT_EQ(dst.at(7, 4), RGB(9, 9, 9)); // outside the area
    EXPECT_EQ(dst.at(4, 6), RGB(9, 9, 9));
}

TEST(ChangePixels, RefusesAnAreaItCannotCopy) {
    const Bitmap src(32, 32, TransparentColor);
    Bitmap dst(32, 32, RGB(9, 9, 9));
    EXPECT_FALSE(ChangePixels(src, 0, 0, 0, 32, TransparentColor, Black, dst));
    // Columns 30 to 33 run past the 32-pixel width. Two of them would fit, yet nothing may be
    // copied, as the last check shows.
    EXPECT_FALSE(ChangePixels(src, 30, 0, 4, 4, TransparentColor, Black, dst));
    EXPECT_EQ(dst, Bitmap(32, 32, RGB(9, 9, 9)));
}

} // namespace

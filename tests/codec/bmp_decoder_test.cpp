// .bmp files built byte by byte: the run-length codes, bit fields, headers and
// the tolerances that fixtures from other tools do not reach.
#include "codec/picture/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v, low byte first, so 0x1234 becomes 0x34, 0x12. Higher bits are
// dropped, and put32 relies on the same order for its two halves.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// As the default table these are indexes 0, 1 and 2, which is how the pixel bytes and run-length
// codes below should be read.
constexpr Colour Red = RGB(255, 0, 0), Green = RGB(0, 255, 0), Blue = RGB(0, 0, 255);
constexpr Colour T = TransparentColor;

// A bitmap described by its fields and turned into a file by bytes(). The defaults give a 4 x 3
// uncompressed 8-bit picture with no pixel data, so a case sets just what it is about. Nothing
// checks that the fields agree, which lets the refusal cases build contradictory files.
struct Bmp {
    std::int32_t width = 4;
    std::int32_t height = 3;
    int bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    // Zero stands for the full table of the depth, 256 entries at 8 bits, although the default
    // table holds three. The files still decode because the pixel offset ends the table early.
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> masks; // written after a 40-byte header, or in a longer one
    std::vector<Colour> table{Red, Green, Blue};
    Bytes pixels;
    // Wider than the 32-bit field it fills, so that -1 can mean "work it out" while 0 can still be
    // written as a real value.
    std::int64_t offBits = -1; // -1: right after the table

    Bytes bytes() const {
        Bytes info;
        put32(info, headerSize);
        // The 12-byte header has 16-bit sizes and ends after the bit count, so compression,
        // clrUsed and masks are not written for it.
        if (headerSize == 12) {
            put16(info, static_cast<unsigned>(width));
            put16(info, static_cast<unsigned>(height));
            put16(info, 1);
            put16(info, static_cast<unsigned>(bitCount));
        } else {
            put32(info, static_cast<std::uint32_t>(width));
            put32(info, static_cast<std::uint32_t>(height));
            put16(info, 1);
            put16(info, static_cast<unsigned>(bitCount));
            put32(info, compression);
            put32(info, static_cast<std::uint32_t>(pixels.size()));
            put32(info, 0);
            put32(info, 0);
            put32(info, clrUsed);
            put32(info, 0);
            std::size_t m = 0;
            // Headers over 40 bytes hold the masks inside, from byte 40 on, with zeros once the
            // masks run out. The 64-byte OS/2 header has no masks there, so it is left to the
            // resize below to pad it with zeros.
            while (headerSize > 40 && info.size() + 4 <= headerSize && headerSize != 64)
                put32(info, m < masks.size() ? masks[m++] : 0);
            info.resize(headerSize, 0);
            // After a 40-byte header the masks follow as extra bytes. They are added after the
            // resize, which would otherwise cut them off, and they count in info.size(), so the
            // computed pixel offset lands behind them.
            if (headerSize == 40)
                for (std::uint32_t v : masks)
                    put32(info, v);
        }
        Bytes t;
        for (Colour c : table) {
            t.push_back(static_cast<std::uint8_t>(blueOf(c)));
            t.push_back(static_cast<std::uint8_t>(greenOf(c)));
            t.push_back(static_cast<std::uint8_t>(redOf(c)));
            // Table entries are blue, green, red and a fourth zero byte, except after the 12-byte
            // header, where they are three bytes long.
            if (headerSize != 12)
                t.push_back(0);
        }
        const std::size_t after = 14 + info.size() + t.size();
        Bytes out{'B', 'M'};
        put32(out, static_cast<std::uint32_t>(after + pixels.size()));
        put32(out, 0);
        put32(out, offBits < 0 ? static_cast<std::uint32_t>(after)
                               : static_cast<std::uint32_t>(offBits));
        out.insert(out.end(), info.begin(), info.end());
        out.insert(out.end(), t.begin(), t.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

struct Case {
    const char* name;
    std::function<Bmp()> make;
    std::vector<std::vector<Colour>> rows; // the picture, top row first
};

// Takes the default 4 x 3 size, so the codes have three rows to fill, the bottom one first.
Bmp rle8(Bytes codes) {
    Bmp b;
    b.compression = 1;
    b.pixels = std::move(codes);
    return b;
}

Bmp rle4(int width, int height, Bytes codes) {
    Bmp b;
    b.width = width;
    b.height = height;
    b.bitCount = 4;
    b.compression = 2;
    b.pixels = std::move(codes);
    return b;
}

const Case Cases[] = {
    {"Rle8RunsDeltaLiteralAndEarlyEnds",
     [] {
         // Rows run bottom-up: two red, a delta of (1, 1) to x 3 of the middle
         // row, one blue, end of line, a literal of three (padded), end of bitmap.
         return rle8({2, 0, 0, 2, 1, 1, 1, 2, 0, 0, 0, 3, 1, 2, 1, 0, 0, 1});
     },
     {{Green, Blue, Green, T}, {T, T, T, Blue}, {Red, Red, T, T}}},
    {"Rle8RunPastTheRowEndIsClipped",
     [] {
         // The first run asks for nine greens in a row of four. The other five are dropped and do
         // not wrap: after the end of line the blue run still starts at x 0 of the middle row.
         return rle8({9, 1, 0, 0, 4, 2, 0, 0, 4, 0, 0, 1});
     },
     {{Red, Red, Red, Red}, {Blue, Blue, Blue, Blue}, {Green, Green, Green, Green}}},
    {"Rle8DataEndingOnTheLastRowNeedsNoEndOfBitmap",
     [] {
         // The codes stop after two greens on the top row, with no end of bitmap. The last row has
         // been reached, so this is accepted and the rest stays transparent;
         // Rle8CutShortBeforeTheLastRow stops earlier and is refused.
         return rle8({4, 0, 0, 0, 4, 0, 0, 0, 2, 1});
     },
     {{Green, Green, T, T}, {Red, Red, Red, Red}, {Red, Red, Red, Red}}},
    {"Rle8DeltaPastTheLastRowEnds",
     [] {
         // One blue, then a delta of (0, 9) that leaves the three rows. Decoding ends there
         // without an error, and the green run after it draws nothing.
         return rle8({1, 2, 0, 2, 0, 9, 1, 1});
     },
     {{T, T, T, T}, {T, T, T, T}, {Blue, T, T, T}}},
    {"Rle4RunsAlternateTheirTwoNibbles",
     [] {
         return rle4(5, 1, {5, 0x12, 0, 1});
     },
     {{Green, Blue, Green, Blue, Green}}},
    {"Rle4OddLiteralIsPaddedToAWord",
     [] {
         // Three indexes take two bytes, already a whole word, so the run 2, 0x11 follows
         // directly. Five indexes take three bytes and need one byte of padding. The high nibble
         // comes first: 0x21, 0x00 gives 2, 1, 0.
         return rle4(5, 2, {0, 3, 0x21, 0x00, 2, 0x11, 0, 0, 0, 5, 0x01, 0x20, 0x10, 0});
     },
     {{Red, Green, Blue, Red, Green}, {Blue, Green, Red, Green, Green}}},
    {"IndexBeyondTheTableIsBlack",
     [] {
         // The pixel offset leaves a table of three entries, so 3 is the first index beyond it and
         // 200 is far beyond. Both give black and not an error.
         Bmp b;
         b.height = 1;
         b.pixels = {0, 3, 200, 2};
         return b;
     },
     {{Red, Black, Black, Blue}}},
    {"ColoursUsedBeyondTheDepthMeansAll",
     [] {
         Bmp b;
         b.width = 2;
         b.height = 1;
         b.bitCount = 1;
         b.clrUsed = 99;
         b.table = {Red, Blue};
         // 0x40 is 01000000 in binary: the first pixel is index 0 and the second index 1. The
         // three zeros pad the row to four bytes.
         b.pixels = {0x40, 0, 0, 0};
         return b;
     },
     {{Red, Blue}}},
    {"OffsetInsideTheTableShortensIt",
     [] {
         Bmp b;
         b.height = 1;
         // Two entries; the third (blue: 255, 0, 0, 0) is read as pixels.
         b.offBits = 14 + 40 + 8;
         // These bytes would make a green row if the offset were ignored. Read from the third
         // entry instead, the row is 255, 0, 0, 0: one index past the shortened table, then three
         // reds.
         b.pixels = {1, 1, 1, 1};
         return b;
     },
     {{Black, Red, Red, Red}}},
    {"OffsetZeroMeansRightAfterTheTable",
     [] {
         Bmp b;
         b.height = 1;
         // Needed here because an offset of 0 sets no end to the table: with clrUsed left at 0,
         // 256 entries would be expected, as in TableCutShort.
         b.clrUsed = 3;
         b.offBits = 0;
         b.pixels = {2, 1, 0, 2};
         return b;
     },
     {{Blue, Green, Red, Blue}}},
    {"CoreHeaderAndThreeByteTable",
     [] {
         Bmp b;
         b.headerSize = 12;
         b.height = 2;
         b.bitCount = 4;
         b.table = {Red, Green, Blue, White};
         // Two bytes of indexes and two of padding per row, bottom row first, so 0x01, 0x23 is the
         // lower row of the expected picture.
         b.pixels = {0x01, 0x23, 0, 0, 0x33, 0x22, 0, 0};
         return b;
     },
     {{White, White, Blue, Blue}, {Red, Green, Blue, White}}},
    {"Os2HeaderOf64Bytes",
     [] {
         Bmp b;
         b.headerSize = 64;
         b.height = 1;
         b.pixels = {1, 1, 2, 2};
         return b;
     },
     {{Green, Green, Blue, Blue}}},
    {"TopDownRows",
     [] {
         Bmp b;
         b.width = 1;
         // A negative height stores the top row first, so the red row stays on top; the decoded
         // height is 2.
         b.height = -2;
         b.pixels = {0, 0, 0, 0, 2, 0, 0, 0};
         return b;
     },
     {{Red}, {Blue}}},
    {"SixteenBitsWithoutMasksAre555",
     [] {
         Bmp b;
         b.width = 2;
         b.height = 1;
         b.bitCount = 16;
         // Little-endian 0x7C00 and 0x001F: five set bits of red, then of blue. A channel value of
         // 31 must widen to 255 for these to equal the full colours.
         b.pixels = {0x00, 0x7C, 0x1F, 0x00};
         return b;
     },
     {{Red, Blue}}},
    {"BitFieldsOfTenBitsKeepTheirHighBits",
     [] {
         Bmp b;
         b.width = 2;
         b.height = 1;
         b.bitCount = 32;
         b.compression = 3;
         b.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
         // The pixels are 0x3FF00000 and 0x000003FF, so one channel holds 1023, the most ten bits
         // can hold, and must come out as 255.
         b.pixels = {0, 0, 0xF0, 0x3F, 0xFF, 0x03, 0, 0};
         return b;
     },
     {{Red, Blue}}},
    {"AlphaMaskInAVersion5Header",
     [] {
         Bmp b;
         b.width = 3;
         b.height = 1;
         b.bitCount = 32;
         b.compression = 3;
         b.headerSize = 124;
         b.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
         // Alphas of 255, 127 and 128, on both sides of the threshold: 127 turns the blue pixel
         // transparent, while 128 keeps the green one opaque.
         b.pixels = {0, 0, 255, 255, 255, 0, 0, 127, 0, 255, 0, 128};
         return b;
     },
     {{Red, T, Green}}},
    {"AlphaAllZeroIsTakenForUnused",
     [] {
         Bmp b;
         b.width = 2;
         b.height = 1;
         b.bitCount = 32;
         b.pixels = {0, 0, 255, 0, 255, 0, 0, 0};
         return b;
     },
     {{Red, Blue}}},
    {"EmptyMasksFallBackToTheUsualLayout",
     [] {
         Bmp b;
         b.width = 1;
         b.height = 1;
         b.bitCount = 16;
         b.compression = 3;
         b.masks = {0, 0, 0};
         // 0x03E0 sets all five green bits of the 555 layout. Read as 565 it would be 31 of 63,
         // about half green, so the expected colour also fixes which layout is used.
         b.pixels = {0xE0, 0x03, 0, 0};
         return b;
     },
     {{Green}}},
};

class DecodeBmpBytes : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeBmpBytes, GivesThePicture) {
    const Case& c = GetParam();
    KilnError error;
    const auto p = decodePicture(c.make().bytes(), "case.bmp", error);
    ASSERT_TRUE(p) << error.message();
    // The expected size comes from the rows, so each case needs at least one row and rows of equal
    // length. The sizes are asserted before the loop so that it does not read outside the decoded
    // picture.
    const int h = static_cast<int>(c.rows.size()), w = static_cast<int>(c.rows[0].size());
    ASSERT_EQ(p->width, w);
    ASSERT_EQ(p->height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(p->topLeft.at(x, y),
                      c.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                << "(" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeBmpBytes, ::testing::ValuesIn(Cases),
                         [](const auto& p) { return std::string(p.param.name); });

struct BadCase {
    const char* name;
    std::function<Bytes()> make;
    // The start of the message after the file name; NamesTheFault compares it as a prefix, so more
    // text may follow.
    const char* fault;
};

const BadCase BadCases[] = {
    {"Rle8CutShortBeforeTheLastRow",
     [] {
         return rle8({4, 0, 0, 0}).bytes();
     },
     "the run-length data of the bitmap is cut short"},
    {"Rle8LiteralCutShort",
     [] {
         return rle8({0, 5, 1, 1}).bytes();
     },
     "the run-length data of the bitmap is cut short"},
    {"Rle8AtFourBits",
     [] {
         // The codes are a valid end of bitmap, which leaves the depth as the fault to be named.
         Bmp b = rle8({0, 1});
         b.bitCount = 4;
         return b.bytes();
     },
     "the bitmap is run-length coded for 8 bits per pixel but has 4"},
    {"RunLengthTopDown",
     [] {
         Bmp b = rle8({0, 1});
         b.height = -3;
         return b.bytes();
     },
     "the bitmap has run-length coded rows stored top-down"},
    {"BitFieldsAtEightBits",
     [] {
         Bmp b;
         b.compression = 3;
         b.masks = {1, 2, 4};
         b.pixels = Bytes(12, 0);
         return b.bytes();
     },
     "the bitmap has bit-field masks at 8 bits per pixel"},
    {"PngInside",
     [] {
         Bmp b;
         b.compression = 5;
         return b.bytes();
     },
     "the bitmap is compressed (method 5), which the editor does not read"},
    {"Os2Huffman",
     [] {
         Bmp b;
         b.headerSize = 64;
         b.bitCount = 1;
         // The value 3 means bit fields in other headers, but after a 64-byte header it is an OS/2
         // compression method, so the header size has to be considered before the value is
         // interpreted.
         b.compression = 3;
         return b.bytes();
     },
     "the bitmap is compressed with OS/2 method 3, which the editor does not read"},
    {"WidthZero",
     [] {
         Bmp b;
         b.width = 0;
         return b.bytes();
     },
     "the bitmap has an impossible size of 0 x 3"},
    {"MasksCutShort",
     [] {
         Bmp b;
         b.bitCount = 16;
         b.compression = 3;
         b.table = {};
         // With an offset of 0 and an empty table the file ends after 54 bytes, just where the
         // masks should start.
         b.offBits = 0;
         return b.bytes();
     },
     "the bit-field masks are cut short"},
    {"TableCutShort",
     [] {
         Bmp b;
         b.table = {Red};
         b.offBits = 0;
         return b.bytes();
     },
     "the colour table (256 entries) is cut short"},
    {"RowsMissing",
     [] {
         Bmp b;
         // The file is 14 + 124 + 12 = 150 bytes long, and three rows of four bytes would bring it
         // to 162.
         b.headerSize = 124;
         return b.bytes();
     },
     "the pixel rows of the bitmap are cut short (162 bytes needed, 150 present)"},
    {"HeaderCutShort",
     [] {
         Bytes b = Bmp().bytes();
         // Leaves the 14-byte file header whole and 16 of the 40 bytes of the info header.
         b.resize(30);
         return b;
     },
     "the bitmap header is cut short"},
    {"FileHeaderCutShort",
     [] {
         return Bytes{'B', 'M', 0};
     },
     "the file header is cut short"},
};

class RefuseBmpBytes : public ::testing::TestWithParam<BadCase> {};

TEST_P(RefuseBmpBytes, NamesTheFault) {
    const BadCase& c = GetParam();
    KilnError error;
    EXPECT_FALSE(decodePicture(c.make(), "bad.bmp", error));
    EXPECT_EQ(error.number, error_code::InvalidPicture);
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(error.description.rfind(std::string("Invalid picture: bad.bmp: ") + c.fault, 0), 0u)
        << error.description;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefuseBmpBytes, ::testing::ValuesIn(BadCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DecodeBmpBytes, TooLargeIsOneMessageWhateverTheSize) {
    const std::string want = "Invalid picture: big.bmp: the picture is too large (more than "
                             "16384 pixels a side or 134217728 pixels in all)";
    // One side over by one, the same with a negative height, an area beyond 32 bits, sides that
    // fit with an area 16384 pixels over the bound, and the largest values the fields can hold.
    // The exact message is compared, so it must not depend on the size.
    const std::pair<std::int32_t, std::int32_t> sizes[] = {
        {16385, 1}, {1, -16385}, {100000, 100000}, {16384, 8193}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (auto [w, h] : sizes) {
        Bmp b;
        b.width = w;
        b.height = h;
        KilnError error;
        EXPECT_FALSE(decodePicture(b.bytes(), "big.bmp", error));
        EXPECT_EQ(error.description, want) << w << " x " << h;
    }
    // At the bound itself the size passes; here the rows are then missing.
    Bmp atBound;
    // 16384 x 8192 is exactly 134217728 pixels. With no pixel data the decoder has to fail later,
    // and the different message shows that the size check was passed.
    atBound.width = 16384;
    atBound.height = 8192;
    atBound.bitCount = 1;
    KilnError error;
    EXPECT_FALSE(decodePicture(atBound.bytes(), "big.bmp", error));
    EXPECT_NE(error.description.find("pixel rows of the bitmap are cut short"), std::string::npos)
        << error.description;
}

} // namespace

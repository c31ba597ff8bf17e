// Icon and cursor sets: the scaling of the 32 x 32 design, the set file's
// bytes parsed field by field here, the multi-size X cursor, and kilnconv's
// --sizes.
#include "codec/convert/convert.h"
#include "codec/icon/icon_set_writer.h"
#include "codec/scale/set_scaling.h"
#include "codec/scale/set_sizes.h"
#include "codec/xcursor/xcursor_writer.h"
#include "iconfile/icon_test_files.h"
#include "iconfile/live_preview.h"
#include "import/picture_loader.h"
#include "support/icon_set_design.h"
#include "support/kilnconv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace testicons;
using set_design::Rgba;

namespace {

// Ends in a slash, so a file name can be appended as it is.
const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";

// Flattens a picture row by row from the top, so pixel (x, y) is at index y * side + x, which the
// hot spot test relies on. A transparent pixel becomes the all-zero Rgba whatever its colour plane
// holds, so hidden colours cannot cause a mismatch.
std::vector<Rgba> rgbaOf(const MaskedPicture& p) {
    std::vector<Rgba> out;
    for (int y = 0; y < p.side(); ++y)
        for (int x = 0; x < p.side(); ++x)
            out.push_back(p.transparent(x, y) ? Rgba{} : set_design::rgbaOf(p.colours.at(x, y)));
    return out;
}

// Counts differing pixels so that a failure prints one number instead of two long vectors. Lists
// of different lengths give the longer length, which is at least 1, so a wrong size cannot pass as
// 0 wrong pixels.
std::size_t wrongPixels(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        wrong += !(a[i] == b[i]);
    return wrong;
}

// Covers each kind of scaling: 16 is the half size, 32 the design itself, 64, 96, 128 and 256 are
// whole multiples, and the rest fall between. 1 and 256 are the ends of the allowed range.
const int AllKinds[] = {1, 2, 16, 20, 24, 32, 40, 48, 64, 96, 128, 200, 256};

TEST(SetScaling, EverySizeHoldsThePixelsItsRuleGives) {
    const Bitmap d = set_design::design();
    for (const int n : AllKinds) {
        const MaskedPicture p = scaledDesign(d, n);
        ASSERT_EQ(p.colours.width(), n);
        ASSERT_EQ(p.mask.height(), n);
        EXPECT_EQ(wrongPixels(rgbaOf(p), set_design::expected(d, n)), 0u) << n;
    }
    EXPECT_EQ(rgbaOf(scaledDesign(d, 32)), set_design::expected(d, 32));
}

// Exact means 16 or a multiple of 32 up to 256. 48 is one and a half times the design and 80 two
// and a half, so neither counts, and 8, a quarter, does not either.
TEST(SetScaling, OnlyHalfAndWholeMultiplesAreExact) {
    for (const int n : {16, 32, 64, 96, 128, 160, 192, 224, 256})
        EXPECT_TRUE(exactSetSize(n)) << n;
    for (const int n : {1, 8, 20, 24, 40, 48, 80, 255})
        EXPECT_FALSE(exactSetSize(n)) << n;
}

TEST(SetScaling, HalfSizeBlocksByTheirOpaqueCount) {
    // One 2 x 2 block in each case; T transparent.
    constexpr Colour T = TransparentColor;
    const struct {
        Colour px[4];
        bool opaque;
        Colour mean;
    } rows[] = {
        {{T, T, T, T}, false, 0},
        {{RGB(10, 20, 30), T, T, T}, false, 0},
        {{RGB(10, 20, 30), T, RGB(11, 21, 0), T}, true, RGB(11, 21, 15)}, // halves up
        {{RGB(0, 0, 0), RGB(1, 1, 1), T, RGB(1, 1, 255)}, true, RGB(1, 1, 85)},
        {{RGB(0, 0, 0), RGB(1, 1, 1), RGB(1, 1, 1), RGB(0, 3, 2)}, true, RGB(1, 1, 1)},
        // A mean that lands on the transparent key stays opaque.
        {{RGB(196, 196, 196), RGB(198, 198, 198), T, T}, true, TransparentColor},
    };
    // The four colours are top left, top right, bottom left and bottom right of the block at (30,
    // 4), which shrinks to pixel (15, 2). Two opaque pixels of four are enough for an opaque
    // result, and only the opaque ones are averaged. In the fourth row, blue is (0 + 1 + 255) / 3
    // = 85.33, giving 85; in the fifth, red is 2 / 4 = 0.5, giving 1.
    for (const auto& r : rows) {
        Bitmap d(32, 32, T);
        d.at(30, 4) = r.px[0];
        d.at(31, 4) = r.px[1];
        d.at(30, 5) = r.px[2];
        d.at(31, 5) = r.px[3];
        const MaskedPicture p = scaledDesign(d, 16);
        // Opacity is asked of the mask, not deduced from the colour: the last row's mean equals
        // the transparent key and still has to count as opaque.
        EXPECT_EQ(!p.transparent(15, 2), r.opaque) << r.mean;
        if (r.opaque) {
            EXPECT_EQ(p.colours.at(15, 2), r.mean);
        }
    }
}

// Scales one design by two routes, smallIconView and scaledDesign at 16, and compares all 256
// pixels. A change to the rule on one side alone fails here. The view has no mask, so its
// transparent pixels must show the background passed in, 0xC0C0C0.
TEST(SetScaling, TheSmallViewAndTheSetShareTheHalfSizeRule) {
    const Bitmap d = set_design::design();
    const MaskedPicture design = maskedDesign(d);
    IconImage icon;
    icon.colours = design.colours;
    icon.mask = design.mask;
    const MaskedPicture half = scaledDesign(d, 16);
    const Bitmap view = smallIconView(icon, 0xC0C0C0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(view.at(x, y), half.transparent(x, y) ? 0xC0C0C0 : half.colours.at(x, y))
                << x << "," << y;
}

// At 16 the coordinates are halved and rounded down, so 31 gives 15. At whole multiples the hot
// spot goes to the top left pixel of its enlarged block: 31 gives 62 at 64 and 248 at 256.
TEST(SetScaling, HotSpotsFollowTheirPixel) {
    // At sizes that are not exact, where the hot spot's pixel goes depends on
    // the design: worked out by set_design.
    const Bitmap d = set_design::design();
    const struct {
        HotSpot design;
        int size;
        HotSpot scaled;
    } rows[] = {
        {{31, 31}, 16, {15, 15}},
        {{31, 31}, 64, {62, 62}},
        {{31, 0}, 256, {248, 0}},
        {{1, 1}, 16, {0, 0}},
        {{7, 3}, 32, {7, 3}},
        {{31, 31}, 24, set_design::expectedHotSpot(d, {31, 31}, 24)},
        {{1, 1}, 24, set_design::expectedHotSpot(d, {1, 1}, 24)},
        {{31, 31}, 48, set_design::expectedHotSpot(d, {31, 31}, 48)},
        {{5, 17}, 48, set_design::expectedHotSpot(d, {5, 17}, 48)},
        {{3, 3}, 40, set_design::expectedHotSpot(d, {3, 3}, 40)},
        {{16, 15}, 20, set_design::expectedHotSpot(d, {16, 15}, 20)},
        {{31, 31}, 1, set_design::expectedHotSpot(d, {31, 31}, 1)},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(scaledHotSpot(d, r.design, r.size), r.scaled) << r.size;
        // Outside the 16 x 16 means, the hot spot's pixel is its design
        // pixel, kept with its row and column.
        if (r.size != 16) {
            // The hot spot is passed to scaledDesign as well, since at inexact sizes it influences
            // which rows and columns are kept. Size 16 is left out because its pixels are means
            // and need not equal a design pixel.
            EXPECT_EQ(rgbaOf(scaledDesign(d, r.size, r.design))[r.scaled.y * r.size + r.scaled.x],
                      set_design::rgbaOf(d.at(r.design.x, r.design.y)))
                << r.size;
        }
        // The pixel it names covers part of the design pixel or of one
        // beside it.
        const double k = r.size / 32.0;
        // k is the number of scaled pixels to one design pixel. For design x = 5 at size 48, k is
        // 1.5, so the scaled x must be below 10.5 and x + 1 above 6, which allows 6 to 10.
        EXPECT_LT(r.scaled.x, (r.design.x + 2) * k);
        EXPECT_GT(r.scaled.x + 1, (r.design.x - 1) * k);
    }
}

TEST(SetScaling, ParsesListsAndNamesWhatIsWrong) {
    std::string fault;
    EXPECT_EQ(parseSetSizes("16,24,32,48,64,256", fault),
              (std::vector<int>{16, 24, 32, 48, 64, 256}));
    EXPECT_EQ(parseSetSizes("1", fault), (std::vector<int>{1}));
    // The order given is the order returned; the list is not sorted.
    EXPECT_EQ(parseSetSizes("256,16", fault), (std::vector<int>{256, 16}));
    const struct {
        const char* text;
        const char* fault;
    } rows[] = {
        {"", "the list of sizes is empty"},
        {"0", "size '0' is not a number from 1 to 256"},
        {"300", "size '300' is not a number from 1 to 256"},
        {"257", "size '257' is not a number from 1 to 256"},
        {"16,,32", "an empty size in the list"},
        {"16,", "an empty size in the list"},
        {",16", "an empty size in the list"},
        {"16,32,16", "size 16 is given twice"},
        {"+16", "size '+16' is not a number"},
        {"-16", "size '-16' is not a number"},
        {" 16", "size ' 16' is not a number"},
        {"16 ", "size '16 ' is not a number"},
        {"0x10", "size '0x10' is not a number"},
        {"99999999999999999999", "is not a number from 1 to 256"},
    };
    for (const auto& r : rows) {
        // Cleared for each row, so that a message left by the row before cannot satisfy the search
        // below.
        fault.clear();
        EXPECT_FALSE(parseSetSizes(r.text, fault)) << r.text;
        // The expected text is searched for, not compared whole, so several rows give only the
        // part of the message that matters to them.
        EXPECT_NE(fault.find(r.fault), std::string::npos) << r.text << ": " << fault;
    }
}

// Little-endian fields read here by hand, not through the codec's records.
unsigned u16(const Bytes& b, std::size_t at) {
    // at() checks the range and throws, so a file that is too short fails the test instead of
    // reading past its end.
    return b.at(at) | b.at(at + 1) << 8;
}
std::uint32_t u32(const Bytes& b, std::size_t at) {
    // The low half comes first: the bytes 28 00 00 00 in hexadecimal give 40.
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// The fields as stored, not interpreted: a side of 256 appears as 0, and in a cursor planes and
// bitCount hold the hot spot's x and y. The offset counts from the start of the file.
struct ParsedEntry {
    int width, height, planes, bitCount;
    std::size_t length, offset;
};

// Reads the 6-byte header, then as many 16-byte entries as it announces. The type is 1 for icons
// and 2 for cursors. The checks are EXPECT and not ASSERT because gtest's ASSERT macros cannot be
// used in a function that returns a value; a mismatch is recorded and parsing goes on.
std::vector<ParsedEntry> parseDirectory(const Bytes& f, unsigned type) {
    EXPECT_EQ(u16(f, 0), 0u);
    EXPECT_EQ(u16(f, 2), type);
    std::vector<ParsedEntry> entries;
    for (unsigned i = 0; i < u16(f, 4); ++i) {
        const std::size_t e = 6 + 16 * i;
        // The casts are needed because braces refuse a narrowing conversion from unsigned to int.
        // Length and offset are the 32-bit fields at 8 and 12 within the entry.
        entries.push_back({f.at(e), f.at(e + 1), static_cast<int>(u16(f, e + 4)),
                           static_cast<int>(u16(f, e + 6)), u32(f, e + 8), u32(f, e + 12)});
        EXPECT_EQ(f.at(e + 2), 0) << "colour count";
        EXPECT_EQ(f.at(e + 3), 0) << "reserved";
    }
    return entries;
}

// The pixels of a 32-bit bitmap resource, checking every header field and
// that alpha and mask agree.
std::vector<Rgba> parseDib(const Bytes& f, const ParsedEntry& e, int n) {
    const std::size_t at = e.offset;
    // Mask rows hold one bit a pixel and are padded to whole 4-byte units: n = 16 takes 4 bytes, n
    // = 33 takes 8.
    const std::size_t maskRow = (n + 31) / 32 * 4;
    EXPECT_EQ(u32(f, at), 40u);
    EXPECT_EQ(u32(f, at + 4), static_cast<std::uint32_t>(n));
    // The header's height counts the colour rows and the mask rows together, so it is twice the
    // side.
    EXPECT_EQ(u32(f, at + 8), static_cast<std::uint32_t>(2 * n));
    EXPECT_EQ(u16(f, at + 12), 1u);
    EXPECT_EQ(u16(f, at + 14), 32u);
    EXPECT_EQ(u32(f, at + 16), 0u);
    // For n = 16 this is 1024 bytes of colour and 64 of mask, 1088 in all. The entry's length,
    // checked below, adds the 40-byte header and comes to 1128.
    EXPECT_EQ(u32(f, at + 20), n * n * 4 + maskRow * n);
    for (std::size_t k = 24; k < 40; k += 4)
        EXPECT_EQ(u32(f, at + k), 0u) << k;
    EXPECT_EQ(e.length, 40 + n * n * 4 + maskRow * n);
    std::vector<Rgba> px(static_cast<std::size_t>(n * n));
    // The mask follows the colour rows directly. Colour rows need no padding, as four bytes a
    // pixel already fill whole units.
    const std::size_t masks = at + 40 + static_cast<std::size_t>(n * n * 4);
    int disagree = 0;
    for (int row = 0; row < n; ++row) {
        const int y = n - 1 - row; // bottom-up
        for (int x = 0; x < n; ++x) {
            const std::size_t p = at + 40 + 4 * static_cast<std::size_t>(row * n + x);
            // Stored as blue, green, red, alpha, hence the reversed offsets.
            const Rgba c{f.at(p + 2), f.at(p + 1), f.at(p), f.at(p + 3)};
            px[static_cast<std::size_t>(y * n + x)] = c;
            // The leftmost pixel is the highest bit of its byte. The mask is indexed by the stored
            // row, so it runs bottom-up like the colours.
            const bool maskBit = f.at(masks + row * maskRow + x / 8) & (0x80 >> (x % 8));
            // A masked pixel must be zero in all four channels and an unmasked one must have alpha
            // 255, so partial alpha counts as a disagreement either way.
            disagree += maskBit ? !(c == Rgba{}) : c.a != 255;
        }
        // Starts at the first byte that holds no pixel: for n = 33 the bits fill 5 bytes, and
        // bytes 5 to 7 must be zero.
        for (std::size_t pad = (n + 7) / 8; pad < maskRow; ++pad)
            EXPECT_EQ(f.at(masks + row * maskRow + pad), 0) << "padding of row " << row;
    }
    EXPECT_EQ(disagree, 0) << n;
    return px;
}

TEST(IconSetWriter, IconSetLaysOutEveryImageAsPublished) {
    const Bitmap d = set_design::design();
    // 1 and 33 are there for the mask rows: one uses a single bit, the other just spills into a
    // second 4-byte unit. 256 is there for the PNG branch.
    const std::vector<int> sizes{16, 24, 32, 48, 1, 33, 256};
    const Bytes f = iconSetBytes(designSet(d, sizes), OutputKind::IconSet);
    const std::vector<ParsedEntry> entries = parseDirectory(f, 1);
    ASSERT_EQ(entries.size(), sizes.size());
    // Image data starts right after the directory, at 6 + 16 * 7 = 118 for these sizes.
    std::size_t next = 6 + 16 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int n = sizes[i];
        const ParsedEntry& e = entries[i];
        // The side is stored in one byte, which cannot hold 256, so 256 is written as 0.
        EXPECT_EQ(e.width, n % 256) << n;
        EXPECT_EQ(e.height, n % 256) << n;
        EXPECT_EQ(e.planes, 1);
        EXPECT_EQ(e.bitCount, 32);
        EXPECT_EQ(e.offset, next) << "images follow each other in entry order";
        next += e.length;
        if (n == 256) {
            // The largest image is a PNG stream, not a bitmap, so parseDib cannot read it and only
            // its header is checked. After the 8-byte signature and a 4-byte chunk length comes
            // IHDR at 12, then width and height, which puts the bit depth at 24 and the colour
            // type at 25.
            const Bytes png(f.begin() + e.offset, f.begin() + e.offset + e.length);
            const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            ASSERT_EQ(std::memcmp(png.data(), signature, 8), 0);
            EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
            EXPECT_EQ(png[24], 8) << "bit depth";
            EXPECT_EQ(png[25], 6) << "RGBA";
            continue;
        }
        EXPECT_EQ(wrongPixels(parseDib(f, e, n), set_design::expected(d, n)), 0u) << n;
    }
    // Together with the offset check in the loop, this shows that the images fill the file with no
    // gap and nothing after the last one.
    EXPECT_EQ(next, f.size());
}

TEST(IconSetWriter, CursorEntriesCarryTheirOwnHotSpot) {
    const Bitmap d = set_design::design();
    const std::vector<int> sizes{32, 16, 48, 64, 256};
    const Bytes f = iconSetBytes(designSet(d, sizes, {31, 9}), OutputKind::CursorSet);
    const std::vector<ParsedEntry> entries = parseDirectory(f, 2);
    ASSERT_EQ(entries.size(), sizes.size());
    // Each size has its own pair, scaled from (31, 9): halved and rounded down at 16, doubled at
    // 64, times eight at 256. At 48 the exact products would be 46.5 and 13.5, and (46, 13) is
    // expected.
    const HotSpot expected[] = {{31, 9}, {15, 4}, {46, 13}, {62, 18}, {248, 72}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(entries[i].planes, expected[i].x) << sizes[i];
        EXPECT_EQ(entries[i].bitCount, expected[i].y) << sizes[i];
    }
    EXPECT_EQ(wrongPixels(parseDib(f, entries[2], 48), set_design::expected(d, 48)), 0u);
}

TEST(IconSetWriter, AnyImageMayBeAPngAndATransparentOneIsAllZero) {
    // The last member asks for PNG storage, here at a size that would otherwise be a bitmap.
    SetImage small{scaledDesign(set_design::design(), 20), {}, true};
    SetImage clear{scaledDesign(Bitmap(32, 32, TransparentColor), 40), {}, false};
    const SetImage images[] = {small, clear};
    const Bytes f = iconSetBytes(images, OutputKind::IconSet);
    const std::vector<ParsedEntry> e = parseDirectory(f, 1);
    ASSERT_EQ(e.size(), 2u);
    // The second byte of a PNG is 'P'. A bitmap would have 0 there, from its header size of 40.
    EXPECT_EQ(f.at(e[0].offset + 1), 'P');
    // A value-initialised Rgba is all zero, so the expected list is 1600 fully transparent pixels.
    EXPECT_EQ(wrongPixels(parseDib(f, e[1], 40), std::vector<Rgba>(40 * 40)), 0u);
}

TEST(XCursorSet, OneImagePerNominalSizeAndTheSingleSizeIsTodaysFile) {
    const Bitmap d = set_design::design();
    for (const HotSpot h : {HotSpot{0, 0}, HotSpot{31, 31}, HotSpot{12, 7}}) {
        const int one[] = {32};
        // A list holding only 32 must give the same bytes as the single-size writer, for hot spots
        // at both extremes and in between.
        EXPECT_EQ(xcursorSetBytes(d, one, h), xcursorBytes(d, h));
    }
    const std::vector<int> sizes{24, 32, 48, 64, 96};
    const Bytes f = xcursorSetBytes(d, sizes, {31, 2});
    ASSERT_EQ(std::string(f.begin(), f.begin() + 4), "Xcur");
    EXPECT_EQ(u32(f, 4), 16u);
    EXPECT_EQ(u32(f, 12), sizes.size());
    // The chunks start after the 16-byte header and one 12-byte table entry for each size: 16 + 12
    // * 5 = 76.
    std::size_t next = 16 + 12 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto n = static_cast<std::uint32_t>(sizes[i]);
        const std::size_t toc = 16 + 12 * i;
        EXPECT_EQ(u32(f, toc), 0xFFFD0002u);
        EXPECT_EQ(u32(f, toc + 4), n);
        const std::size_t at = u32(f, toc + 8);
        EXPECT_EQ(at, next);
        const HotSpot h = set_design::expectedHotSpot(d, {31, 2}, sizes[i]);
        // In file order: header size, chunk type, nominal size, image version, width, height, hot
        // spot x and y, delay.
        const std::uint32_t header[] = {36,
                                        0xFFFD0002u,
                                        n,
                                        1,
                                        n,
                                        n,
                                        static_cast<std::uint32_t>(h.x),
                                        static_cast<std::uint32_t>(h.y),
                                        0};
        for (std::size_t k = 0; k < 9; ++k)
            EXPECT_EQ(u32(f, at + 4 * k), header[k]) << n << " field " << k;
        // The hot spot is handed over too, because at 24 and 48 the rows and columns kept depend
        // on it.
        const std::vector<Rgba> want = set_design::expected(d, sizes[i], HotSpot{31, 2});
        std::size_t wrong = 0;
        for (std::size_t p = 0; p < want.size(); ++p) {
            const Rgba& c = want[p];
            // A transparent pixel is a zero word; any other has alpha 255 above red, green and
            // blue.
            const std::uint32_t argb = c.a ? 0xFF000000u | c.r << 16 | c.g << 8 | c.b : 0u;
            wrong += u32(f, at + 36 + 4 * p) != argb;
        }
        EXPECT_EQ(wrong, 0u) << n;
        // Each chunk is its 36-byte header and 4 bytes a pixel. The 24 x 24 one at 76 ends at 76 +
        // 36 + 2304 = 2416, where the next must begin.
        next = at + 36 + 4 * n * n;
    }
    EXPECT_EQ(next, f.size());
}

// Gives the picture kilnconv should be working from, so that expected sets can be built in the
// test. If loading fails, the failure is recorded and an empty Bitmap stands in, as an empty
// optional must not be dereferenced.
Bitmap placedInput(const std::string& input) {
    KilnError error;
    const auto picture = LoadPicture(input, error);
    EXPECT_TRUE(picture) << error.message();
    return PlaceInEditImage(picture.value_or(Bitmap()));
}

// Follows the key-coloured mean through both file writers, not just the scaling. The two opaque
// pixels are the top half of the first block, which is enough to make pixel 0 opaque; its
// neighbour stays transparent.
TEST(IconSetWriter, AHalfSizeMeanOnTheTransparentKeyStaysOpaque) {
    // (196, 196, 196) and (198, 198, 198) average to RGB(197, 197, 197).
    Bitmap d(32, 32, TransparentColor);
    d.at(0, 0) = RGB(196, 196, 196);
    d.at(1, 0) = RGB(198, 198, 198);
    const int half[] = {16};
    const Bytes ico = iconSetBytes(designSet(d, half), OutputKind::IconSet);
    const std::vector<Rgba> px = parseDib(ico, parseDirectory(ico, 1).at(0), 16);
    EXPECT_EQ(px.at(0), (Rgba{197, 197, 197, 255}));
    EXPECT_EQ(px.at(1), Rgba{});
    const Bytes xcur = xcursorSetBytes(d, half, {});
    // With one size the chunk starts at 16 + 12 = 28 and its pixels 36 bytes later. 197 is 0xC5,
    // so the word is 0xFFC5C5C5.
    EXPECT_EQ(u32(xcur, 28 + 36), 0xFFC5C5C5u);
    EXPECT_EQ(u32(xcur, 28 + 40), 0u);
}

// Compares each output file with the bytes the writers give when called directly. The rows cover
// the type taken from the extension, --type overruling it ("d.ico" becomes a cursor set), a name
// without extension, and both the "--sizes 32" and "--sizes=32" forms.
TEST(KilnconvSets, SizesWriteTheSetForEachOutputType) {
    TempFolder dir;
    const std::string input = Valid + "pattern.png";
    const Bitmap image = placedInput(input);
    const std::vector<int> icon{16, 24, 32, 48, 64, 256};
    const std::vector<int> pointer{32, 48, 64, 128};
    const std::vector<int> theme{24, 32, 48, 64, 96};
    const struct {
        const char* output;
        std::vector<std::string> extra;
        Bytes expected;
    } rows[] = {
        {"a.ico",
         {"--sizes", "16,24,32,48,64,256"},
         iconSetBytes(designSet(image, icon), OutputKind::IconSet)},
        {"b.ico",
         {"--type=ico24", "--sizes=32"},
         iconSetBytes(designSet(image, std::vector{32}), OutputKind::IconSet)},
        {"c.cur",
         {"--sizes", "32,48,64,128", "--hotspot", "5,30"},
         iconSetBytes(designSet(image, pointer, {5, 30}), OutputKind::CursorSet)},
        {"d.ico",
         {"--type", "cur", "--sizes", "32,48,64,128"},
         iconSetBytes(designSet(image, pointer), OutputKind::CursorSet)},
        {"e",
         {"--type", "xcursor", "--sizes", "24,32,48,64,96", "--hotspot", "9,8"},
         xcursorSetBytes(image, theme, {9, 8})},
    };
    for (const auto& r : rows) {
        const std::string out = dir.file(r.output);
        std::vector<std::string> args{input, out};
        args.insert(args.end(), r.extra.begin(), r.extra.end());
        const ProgramRun run = kilnconv(args);
        ASSERT_EQ(run.exitCode, 0) << r.output << ": " << run.err;
        EXPECT_EQ(readBytes(out), r.expected) << r.output;
    }
}

TEST(KilnconvSets, ACursorInputLendsItsHotSpotAndBatchesTakeTheSizes) {
    TempFolder dir;
    const std::string cursor = dir.file("arrow.cur");
    // The cursor is made by the program itself, and it is the only place where 7,3 is given. The
    // next run has no --hotspot, so the pair in its output must come from the input file.
    ASSERT_EQ(kilnconv({Valid + "pattern.png", cursor, "--hotspot", "7,3"}).exitCode, 0);
    const Bitmap image = placedInput(cursor);
    const std::vector<int> sizes{16, 64};
    ASSERT_EQ(kilnconv({cursor, dir.file("set.cur"), "--sizes", "16,64"}).exitCode, 0);
    EXPECT_EQ(readBytes(dir.file("set.cur")),
              iconSetBytes(designSet(image, sizes, {7, 3}), OutputKind::CursorSet));

    // The folder is made before the batch run. Each output takes its input's base name with the
    // extension of the chosen type, so arrow.cur becomes arrow.ico.
    std::filesystem::create_directory(dir.file("out"));
    const ProgramRun batch = kilnconv({"--type", "ico24", "--sizes", "16,64", "--out-dir",
                                       dir.file("out"), cursor, Valid + "pattern.png"});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    // The input has a hot spot but an icon set cannot carry one, so the expected set is built
    // without it.
    EXPECT_EQ(readBytes(dir.file("out/arrow.ico")),
              iconSetBytes(designSet(image, sizes), OutputKind::IconSet));
    EXPECT_EQ(
        readBytes(dir.file("out/pattern.ico")),
        iconSetBytes(designSet(placedInput(Valid + "pattern.png"), sizes), OutputKind::IconSet));
}

// Each row must end with exit code 2 and a message that begins with the program's name. The rows
// cover faults in the list itself, a missing or repeated option, and types that do not go with
// --sizes or --hotspot.
TEST(KilnconvSets, BadListsAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"a.png", "b.ico", "--sizes", "0"},
         "bad --sizes '0': size '0' is not a number from 1 to 256"},
        {{"a.png", "b.ico", "--sizes", "300"}, "bad --sizes '300'"},
        {{"a.png", "b.ico", "--sizes", "16,,32"}, "bad --sizes '16,,32': an empty size"},
        {{"a.png", "b.ico", "--sizes=16,32,16"}, "bad --sizes '16,32,16': size 16 is given twice"},
        {{"a.png", "b.ico", "--sizes", ""}, "bad --sizes '': the list of sizes is empty"},
        {{"a.png", "b.ico", "--sizes"}, "--sizes needs a value"},
        {{"a.png", "b.ico", "--sizes", "16", "--sizes", "32"}, "--sizes is given more than once"},
        {{"a.png", "b.ico", "--type", "ico8", "--sizes", "16"},
         "--sizes needs the type ico24, cur, xcursor or png"},
        {{"--type", "ico1", "--sizes", "16", "--out-dir", "o", "a.png"}, "--sizes needs the type"},
        {{"a.png", "b.ico", "--sizes", "16", "--hotspot", "1,1"},
         "--hotspot needs the type cur or xcursor"},
    };
    for (const auto& r : rows) {
        const ProgramRun run = kilnconv(r.args);
        EXPECT_EQ(run.exitCode, 2) << r.message;
        EXPECT_NE(run.err.find(std::string("kilnconv: ") + r.message), std::string::npos)
            << run.err;
    }
    const ProgramRun help = kilnconv({"--help"});
    // The help states how a scaled column i finds its design column at size N. For N = 64 and i =
    // 62 it gives floor(31.25) = 31, in line with the hot spot test. A change to this wording has
    // to be made here too.
    EXPECT_NE(help.out.find("floor((i + 0.5) * 32 / N)"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("outlines stay connected"), std::string::npos) << help.out;
}

} // namespace

// What a hostile directory costs the icon and animated cursor readers: entries
// that all point at one 1024 x 1024 PNG stream (valid, or failing only at its
// end), an invalid colour type behind such a stream, and frames of every size.
// The work is bounded through iconPixelsDecoded(), the pixels of every image
// the reader decoded: a read decodes a stream that entries share once, and
// only the images its output needs.
#include "codec/icon/animated_cursor.h"
#include "codec/xcursor/animated_xcursor.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_limits.h"
#include "support/amplifying_icons.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace amplifying;

constexpr std::int64_t Big = 1024 * 1024; // the pixels of one 1024 x 1024 image

// The pixels decoded while `read` runs.
std::int64_t decodedBy(const std::function<void()>& read) {
    const std::int64_t before = iconPixelsDecoded();
    read();
    return iconPixelsDecoded() - before;
}

// The shapes of the hostile files, at the sizes they were found at: 8 KB and
// 68 KB cursors (about 250 and 4,000 entries at one valid stream).
const Bytes& bigPng() {
    static const Bytes png = solidPng(1024);
    return png;
}

TEST(IconAmplification, EntriesSharingOneStreamDecodeItOnce) {
    for (const std::size_t count : {250u, 4000u}) {
        const Bytes file = sharedEntries(bigPng(), count);
        KilnError error;
        std::optional<IconImage> chosen;
        EXPECT_LE(decodedBy([&] { chosen = ReadIcon(file, "a.cur", error); }), Big) << count;
        ASSERT_TRUE(chosen) << error.message();
        EXPECT_EQ(chosen->width(), 1024);
        EXPECT_EQ(chosen->hotSpot, (HotSpot{1, 1}));

        // Every image: the one stream decoded once, and no more kept than one
        // file's bound.
        std::optional<std::vector<IconImage>> all;
        EXPECT_LE(decodedBy([&] { all = ReadIconImages(file, "a.cur", error); }), Big) << count;
        ASSERT_TRUE(all) << error.message();
        EXPECT_EQ(static_cast<std::int64_t>(all->size()), MaxIconFilePixels / Big) << count;

        // The sizes a theme asks for: the chosen image alone is decoded.
        const int sides[] = {24, 32, 48, 64, 96};
        DecodeAllowance allowance = iconFileAllowance(file.size());
        std::optional<IconSides> read;
        EXPECT_LE(decodedBy([&] { read = ReadIconSides(file, sides, "a.cur", error, allowance); }),
                  Big)
            << count;
        ASSERT_TRUE(read) << error.message();
        for (const auto& own : read->ofSide)
            EXPECT_FALSE(own);
    }
}

TEST(IconAmplification, AStreamFailingAtItsEndIsInflatedOnce) {
    // The 20 KB icon (about 1,000 entries) and one of 65,535 entries.
    const Bytes failing = solidPng(1024, 6, 8, 8);
    for (const std::size_t count : {1000u, 65535u}) {
        const Bytes file = sharedEntries(failing, count, 1);
        KilnError error;
        EXPECT_LE(decodedBy([&] { EXPECT_FALSE(ReadIcon(file, "a.ico", error)); }), Big) << count;
        EXPECT_EQ(error.number, error_code::InvalidPicture);
        EXPECT_NE(error.description.find(": the PNG data of image 1 is damaged or cut short"),
                  std::string::npos)
            << error.description;
        EXPECT_LE(decodedBy([&] { EXPECT_FALSE(ReadIconImages(file, "a.ico", error)); }), Big);
    }
}

TEST(IconAmplification, StreamsThatDifferOnlyInLengthShareOneAllowance) {
    // Each entry one byte shorter than the one before, all at one offset:
    // no two are the same bytes, every one fails at its end.
    const Bytes failing = solidPng(1024, 6, 8, 8);
    const std::size_t count = 200;
    Bytes file = sharedEntries(failing, count, 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i + 8; // the entry's byte count
        const std::uint32_t size = static_cast<std::uint32_t>(failing.size() - i);
        for (int b = 0; b < 4; ++b)
            file[at + b] = static_cast<std::uint8_t>(size >> (8 * b));
    }
    KilnError error;
    EXPECT_LE(decodedBy([&] { EXPECT_FALSE(ReadIcon(file, "a.ico", error)); }), MaxIconFilePixels);
    EXPECT_NE(error.description.find("image 1 is damaged or cut short"), std::string::npos)
        << error.description;
}

// Entry 1, nearest to 32 x 32, has a colour type PNG does not allow; the others
// share a stream that fails at its end.
Bytes badColourType() {
    std::vector<std::size_t> refs(60, 1);
    refs[0] = 0;
    return iconFile({solidPng(1, 5), solidPng(1024, 6, 8, 8)}, refs);
}

TEST(IconAmplification, AnInvalidHeaderIsRefusedWithoutInflating) {
    const struct {
        int colourType, depth;
    } rows[] = {{5, 8}, {2, 4}, {3, 16}, {0, 3}, {6, 1}, {4, 2}};
    for (const auto& r : rows) {
        const Bytes file = sharedEntries(solidPng(1024, r.colourType, r.depth), 100);
        KilnError error;
        EXPECT_EQ(decodedBy([&] { EXPECT_FALSE(ReadIcon(file, "a.cur", error)); }), 0)
            << r.colourType << " " << r.depth;
        EXPECT_EQ(error.description, "Invalid picture: a.cur: the PNG header of image 1 gives "
                                     "colour type " +
                                         std::to_string(r.colourType) + " at " +
                                         std::to_string(r.depth) +
                                         " bits a sample, which PNG does not allow");
    }
    KilnError error;
    EXPECT_LE(decodedBy([&] { EXPECT_FALSE(ReadIcon(badColourType(), "a.cur", error)); }), Big);
    EXPECT_NE(error.description.find("image 1 gives colour type 5 at 8 bits"), std::string::npos)
        << error.description;
}

TEST(IconAmplification, AnAnimatedCursorReadsEveryFramesHeadersBeforeDecodingAny) {
    // The 5,366-byte .ani: one frame as above.
    KilnError error;
    EXPECT_LE(decodedBy([&] {
                  EXPECT_FALSE(ReadAnimatedCursor(aniFile({badColourType()}), "a.ani", error));
              }),
              Big);
    EXPECT_NE(error.description.find("frame 0 of 1 (frames 0 to 0): the PNG header of image 1"),
              std::string::npos)
        << error.description;

    // A valid frame before a frame whose every image is invalid: nothing is
    // decoded.
    const Bytes bad = sharedEntries(solidPng(1024, 5), 10);
    EXPECT_EQ(decodedBy([&] {
                  EXPECT_FALSE(ReadAnimatedCursor(aniFile({sharedEntries(bigPng(), 10), bad}),
                                                  "a.ani", error));
              }),
              0);
    EXPECT_NE(error.description.find("frame 1 of 2 (frames 0 to 1): the PNG header of image 1"),
              std::string::npos)
        << error.description;
}

TEST(IconAmplification, AnAnimatedXCursorDecodesTheImagesItsSizesNeed) {
    // The 5 KB .ani: one frame of 60 entries at one 1024 x 1024 stream.
    {
        const Bytes file = aniFile({sharedEntries(bigPng(), 60)});
        KilnError error;
        std::optional<AnimatedCursor> cursor;
        std::optional<Bytes> x;
        const int sizes[] = {32, 48};
        const std::int64_t decoded = decodedBy([&] {
            cursor = ReadAnimatedCursor(file, "a.ani", error);
            ASSERT_TRUE(cursor) << error.message();
            x = animatedXCursorBytes(*cursor, {.sizes = sizes, .hotSpot = {}, .fit = false},
                                     "a.ani", error);
        });
        ASSERT_TRUE(x) << error.message();
        EXPECT_LE(decoded, 2 * Big); // the check, then the conversion
    }
    // Frames of every size from 1 to 256: the 32 x 32 one and the sizes asked.
    {
        std::vector<Bytes> blocks;
        std::vector<std::size_t> refs;
        for (int n = 1; n <= 256; ++n) {
            blocks.push_back(solidPng(n));
            refs.push_back(static_cast<std::size_t>(n - 1));
        }
        const Bytes frame = iconFile(blocks, refs);
        const Bytes file = aniFile({frame, frame, frame});
        KilnError error;
        std::optional<Bytes> x;
        const int sizes[] = {24, 64};
        const std::int64_t decoded = decodedBy([&] {
            const std::optional<AnimatedCursor> cursor = ReadAnimatedCursor(file, "a.ani", error);
            ASSERT_TRUE(cursor) << error.message();
            x = animatedXCursorBytes(*cursor, {.sizes = sizes, .hotSpot = {}, .fit = false},
                                     "a.ani", error);
        });
        ASSERT_TRUE(x) << error.message();
        EXPECT_EQ(decoded, 3 * (32 * 32 + 32 * 32 + 24 * 24 + 64 * 64));
    }
}

TEST(IconAmplification, ARateOfZeroIsOneJiffy) {
    const Bytes frame = sharedEntries(solidPng(32), 1);
    KilnError error;
    const std::optional<AnimatedCursor> cursor =
        ReadAnimatedCursor(aniFile({frame, frame}, 0), "a.ani", error);
    ASSERT_TRUE(cursor) << error.message();
    EXPECT_EQ(cursor->jiffiesOfStep(0), 1u);
    EXPECT_EQ(jiffiesToMilliseconds(cursor->jiffiesOfStep(1)), 17u);
}

} // namespace

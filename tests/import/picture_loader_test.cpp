/*
 * Loads fixture pictures from disk through LoadPicture and checks the sizes, pixels, hot spots and
 * error texts that come back. Expected pixels are computed from their position by pattern() or
 * animated_frames::pixel(), so there is no reference image to keep in step. load() turns a path
 * into a bitmap and expectPattern() compares it. The invalid folder is walked whole: a file added
 * there is tested without a change here, and must be refused as an invalid picture.
 */
#include "import/picture_loader.h"

#include "codec/picture/picture_decoder.h"
#include "support/animated_frames.h"
#include "support/pattern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";
const std::string Invalid = std::string(KILN_TEST_DATA) + "/invalid/";

// A failed load is reported without ending the test, and the caller gets a default Bitmap. Check
// the size before reading pixels from the result, as expectPattern does.
Bitmap load(const std::string& path) {
    KilnError error;
    auto b = LoadPicture(path, error);
    EXPECT_TRUE(b) << error.message();
    return b ? *b : Bitmap();
}

// The ASSERTs leave only this function, so a caller looping over files goes on to the next one,
// and a wrong file gives one failure instead of one for each pixel.
void expectPattern(const Bitmap& b, int w, int h, Colour clear, const std::string& name) {
    ASSERT_EQ(b.width(), w) << name;
    ASSERT_EQ(b.height(), h) << name;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(b.at(x, y), pattern(x, y, clear)) << name << " at (" << x << ", " << y << ")";
}

TEST(LoadPicture, IconsFromOtherToolsReadExactly) {
    const struct {
        const char* file;
        Colour clear;
    } rows[] = {{"magick_32bit.ico", TransparentColor},
                {"magick_palette.ico", Black}, // ImageMagick drops the transparency here
                {"magick_three_sizes.ico", TransparentColor},
                {"pillow_png_entries.ico", TransparentColor}};
    for (const auto& r : rows)
        expectPattern(load(Valid + r.file), 32, 32, r.clear, r.file);
}

TEST(LoadPicture, AnAnimatedCursorGivesItsFirstStepsFrameAndHotSpot) {
    const struct {
        const char* file;
        int frame; // the fixture frame of the first step
    } rows[] = {{"ani_two_frames_rate.ani", 0},
                {"ani_sequence.ani", 2},
                {"ani_info_odd.ani", 0},
                {"ani_multi_size.ani", 0}};
    for (const auto& r : rows) {
        KilnError error;
        const std::optional<LoadedPicture> p = LoadPictureWithHotSpot(Valid + r.file, error);
        // Here an ASSERT stands in the test body itself: the first file that fails ends the test,
        // and the rows after it are not tried.
        ASSERT_TRUE(p) << r.file << ": " << error.message();
        ASSERT_EQ(p->picture.width(), 32) << r.file;
        ASSERT_EQ(p->picture.height(), 32) << r.file;
        // The row for ani_sequence.ani expects fixture frame 2, so a loader that took frame 0
        // whatever the sequence says would fail there.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(p->picture.at(x, y), animated_frames::pixel(r.frame, 32, x, y))
                    << r.file << " at (" << x << ", " << y << ")";
        EXPECT_EQ(p->hotSpot, animated_frames::hotSpot(r.frame)) << r.file;
        EXPECT_FALSE(p->fileType) << r.file;
    }
    KilnError error;
    EXPECT_FALSE(LoadPicture(Invalid + "ani_frame_count_lying.ani", error));
    EXPECT_EQ(error.message(), "Error # 481 - Invalid picture: " + Invalid +
                                   "ani_frame_count_lying.ani: the header names 5 frames, the "
                                   "'fram' list holds 2");
}

TEST(LoadPicture, PicturesReadByContentNotByName) {
    expectPattern(load(Valid + "pattern.png"), 32, 32, TransparentColor, "png");
    // PNG content under a .bmp name. A choice by extension would send it to the wrong reader; the
    // transparent pixels expected here, where pattern.bmp gives White, show it was read as a PNG.
    expectPattern(load(Valid + "png_named.bmp"), 32, 32, TransparentColor, "png named .bmp");
    expectPattern(load(Valid + "pattern.gif"), 32, 32, TransparentColor, "gif");
    expectPattern(load(Valid + "pattern.bmp"), 32, 32, White, "bmp");
}

TEST(LoadPicture, JpegColoursComeBackNear) {
    // JPEG is lossy, so the pattern cannot be compared exactly. Four probes stand in for it, each
    // channel allowed to be 16 off.
    const Bitmap b = load(Valid + "pattern.jpg");
    ASSERT_EQ(b.width(), 32);
    const struct {
        int x, y;
        Colour c;
    } probes[] = {
        {10, 4, RGB(255, 0, 0)}, {24, 8, RGB(0, 0, 255)}, {8, 24, White}, {24, 24, White}};
    for (const auto& p : probes) {
        const Colour got = b.at(p.x, p.y);
        EXPECT_LE(std::abs(redOf(got) - redOf(p.c)), 16) << p.x << "," << p.y;
        EXPECT_LE(std::abs(greenOf(got) - greenOf(p.c)), 16) << p.x << "," << p.y;
        EXPECT_LE(std::abs(blueOf(got) - blueOf(p.c)), 16) << p.x << "," << p.y;
    }
}

TEST(PlaceInEditImage, PictureSitsAtTheTopLeftClippedToThirtyTwo) {
    const struct {
        const char* file;
        int w, h;
    } rows[] = {{"pattern_100x80.bmp", 100, 80},
                {"pattern_16x16.bmp", 16, 16},
                {"pattern_100x20.bmp", 100, 20}};
    for (const auto& r : rows) {
        KilnError error;
        // Decoded apart from the loader to prove the fixture's natural size; otherwise a file that
        // was already 32 x 32 would pass without any clipping.
        const auto natural = decodePictureFile(Valid + r.file, error);
        ASSERT_TRUE(natural) << error.message();
        ASSERT_EQ(natural->width, r.w) << r.file;
        ASSERT_EQ(natural->height, r.h) << r.file;
        // The loader holds only the corner that lands in the image.
        const Bitmap picture = load(Valid + r.file);
        ASSERT_EQ(picture.width(), std::min(r.w, 32)) << r.file;
        ASSERT_EQ(picture.height(), std::min(r.h, 32)) << r.file;
        const Bitmap placed = PlaceInEditImage(picture);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // White is the pattern's clear colour in these BMPs, TransparentColor what lies
                // outside the picture. For 100 x 20 the loader gives 32 x 20, so rows 20 to 31
                // must be transparent.
                const Colour want = x < r.w && y < r.h ? pattern(x, y, White) : TransparentColor;
                ASSERT_EQ(placed.at(x, y), want) << r.file << " at (" << x << ", " << y << ")";
            }
    }
}

TEST(LoadPicture, DamagedFilesAreRefusedNamingTheFile) {
    for (const auto& entry : std::filesystem::directory_iterator(Invalid)) {
        const std::string path = entry.path().string();
        // A fresh error for each file, so a number left by the one before cannot satisfy the
        // checks.
        KilnError error;
        EXPECT_FALSE(LoadPicture(path, error)) << path;
        EXPECT_EQ(error.number, error_code::InvalidPicture) << path;
        // rfind from position 0 can match only at the very start, which makes this a prefix test;
        // the reason after the path differs from file to file.
        EXPECT_EQ(error.description.rfind("Invalid picture: " + path + ": ", 0), 0u)
            << error.description;
    }
}

TEST(LoadPicture, FileErrorsCarryTheirNumbers) {
    KilnError error;
    EXPECT_FALSE(LoadPicture(Valid + "no such file.ico", error));
    EXPECT_EQ(error.number, error_code::FileNotFound);
    EXPECT_EQ(error.description, "File not found: " + Valid + "no such file.ico");
    // Valid is a folder, which exists but is no file to read. The same error object is used again,
    // so the second failure must replace the first one's number.
    EXPECT_FALSE(LoadPicture(Valid, error));
    EXPECT_EQ(error.number, error_code::PathFileAccess);
}

} // namespace

// Animated cursors: our reader against the fixtures that make_fixtures.py
// wrote chunk by chunk from the published layout, and our writer read back by
// the independent reader tests/support/ani_layout.py.
#include "codec/icon/animated_cursor.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_decoder.h"
#include "support/animated_frames.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

// KILN_TEST_DATA comes from the build as a string literal naming the fixtures' folder.
const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";
const std::string Invalid = std::string(KILN_TEST_DATA) + "/invalid/";
const std::string LayoutReader = std::string(KILN_TEST_DATA) + "/../support/ani_layout.py";

// Reads a fixture that is expected to be good. A failure is recorded with the reader's message and
// an empty cursor is returned, so callers check the number of frames or steps before they index.
AnimatedCursor readFixture(const std::string& path) {
    KilnError error;
    const std::optional<AnimatedCursor> c = ReadAnimatedCursor(readBytes(path), "a.ani", error);
    EXPECT_TRUE(c) << path << ": " << error.message();
    return c ? *c : AnimatedCursor{};
}

// The frame holds the fixture frame `colour` at 32 x 32 (the image the icon
// reader chooses) with its hot spot.
void expectFrame(const Bytes& frame, int colour, const std::string& what) {
    // An ASSERT in here leaves only this helper; the calling test goes on with its next frame.
    KilnError error;
    const std::optional<IconImage> icon = ReadIcon(frame, "frame", error);
    ASSERT_TRUE(icon) << what << ": " << error.message();
    ASSERT_EQ(icon->width(), 32) << what;
    ASSERT_EQ(icon->height(), 32) << what;
    const Bitmap p = icon->picture();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(p.at(x, y), animated_frames::pixel(colour, 32, x, y))
                << what << " at (" << x << ", " << y << ")";
    EXPECT_EQ(icon->hotSpot, animated_frames::hotSpot(colour)) << what;
}

// Frames are the stored pictures, steps the moments of the animation, and the two counts may
// differ: ani_sequence.ani plays its 3 frames in 5 steps, step 0 showing frame 2.
TEST(ReadAnimatedCursor, FixturesGiveTheirFramesOrderAndRates) {
    const struct {
        const char* file;
        std::vector<int> frameColours;     // the fixture frame each frame shows
        std::vector<std::uint32_t> frames; // of each step
        std::vector<std::uint32_t> jiffies;
    } rows[] = {
        {"ani_two_frames_rate.ani", {0, 1}, {0, 1}, {6, 12}},
        {"ani_sequence.ani", {0, 1, 2}, {2, 0, 1, 0, 2}, {6, 6, 6, 6, 6}},
        // INFO list, odd chunks, header last; its first frame has a byte after it.
        {"ani_info_odd.ani", {0, 3}, {0, 1}, {4, 8}},
        {"ani_multi_size.ani", {0, 1}, {0, 1}, {6, 6}},
    };
    for (const auto& r : rows) {
        const AnimatedCursor c = readFixture(Valid + r.file);
        ASSERT_EQ(c.frames.size(), r.frameColours.size()) << r.file;
        ASSERT_EQ(c.steps(), r.frames.size()) << r.file;
        // Both tables are read through the step functions, which must also answer when the file
        // leaves the order or the rates out.
        for (std::size_t s = 0; s < c.steps(); ++s) {
            EXPECT_EQ(c.frameOfStep(s), r.frames[s]) << r.file << " step " << s;
            EXPECT_EQ(c.jiffiesOfStep(s), r.jiffies[s]) << r.file << " step " << s;
        }
        for (std::size_t f = 0; f < c.frames.size(); ++f)
            expectFrame(c.frames[f], r.frameColours[f],
                        std::string(r.file) + " frame " + std::to_string(f));
    }
}

// ReadIcon picks one image, so the full set has to be read with ReadIconImages. The hot spot
// depends on the side of the image, so each size is compared with its own.
TEST(ReadAnimatedCursor, MultiSizeFramesKeepEveryImageWithItsHotSpot) {
    const AnimatedCursor c = readFixture(Valid + "ani_multi_size.ani");
    ASSERT_EQ(c.frames.size(), 2u);
    for (int f = 0; f < 2; ++f) {
        KilnError error;
        const auto images = ReadIconImages(c.frames[f], "frame", error);
        ASSERT_TRUE(images) << error.message();
        ASSERT_EQ(images->size(), 3u);
        // Differences are counted and reported once for each image, where a check on every pixel
        // would flood the output.
        for (const IconImage& image : *images) {
            const int side = image.width();
            EXPECT_EQ(image.hotSpot, animated_frames::hotSpot(f, side)) << f << " " << side;
            const Bitmap p = image.picture();
            int wrong = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    wrong += p.at(x, y) != animated_frames::pixel(f, side, x, y);
            EXPECT_EQ(wrong, 0) << f << " " << side;
        }
    }
}

// The name in the message is the one passed in, "x.ani", not the path on disk. Frames and steps
// count from 0, so frame 7 of 4 lies past frame 3.
TEST(ReadAnimatedCursor, DamagedFilesNameTheirFault) {
    const struct {
        const char* file;
        const char* fault;
    } rows[] = {
        {"ani_sequence_out_of_range.ani",
         "step 1 of the sequence names frame 7 of 4 (frames 0 to 3)"},
        {"ani_frame_count_lying.ani", "the header names 5 frames, the 'fram' list holds 2"},
        {"ani_truncated.ani", "the 'LIST' chunk at byte 72 claims 8592 bytes, but 8292 are left"},
        {"ani_nested_lists.ani",
         "a list at byte 68 inside the 'fram' list, where only frames belong"},
        {"ani_frame_damaged.ani", "frame 1 of 2 (frames 0 to 1): not an icon or cursor file"},
    };
    for (const auto& r : rows) {
        KilnError error;
        EXPECT_FALSE(ReadAnimatedCursor(readBytes(Invalid + r.file), "x.ani", error)) << r.file;
        EXPECT_EQ(error.number, error_code::InvalidPicture) << r.file;
        EXPECT_EQ(error.description, std::string("Invalid picture: x.ani: ") + r.fault) << r.file;
    }
}

// Overwrites four bytes in place, lowest first, as RIFF stores numbers: 0x40000000 at 24 becomes
// 00 00 00 40. The bytes must already exist, since the vector is not grown.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The two-frame fixture: "RIFF" size "ACON", "anih" at 12 (its fields from
// 20), "rate" at 56 (its values from 64), the frame list at 72.
TEST(ReadAnimatedCursor, ForgedCountsAndSizesAreRefusedBeforeAllocating) {
    // The patched places are the chunk size at 16, the frame count at 24, the step count at 28 and
    // the flags at 52, where 1 means icon frames and 2 a sequence. Writing "seq " at 56 renames
    // the rate chunk, whose two values are then too few for 3 steps. The file has 20 + 8652 = 8672
    // bytes, and 8672 / 8 = 1084 is the most 8-byte chunk headers it could hold.
    const Bytes good = readBytes(Valid + "ani_two_frames_rate.ani");
    const struct {
        const char* what;
        std::vector<std::pair<std::size_t, std::uint32_t>> patches;
        const char* fault;
    } rows[] = {
        {"frames", {{24, 0x40000000}}, "the header names 1073741824 frames, more than 1084"},
        {"frames past what the file holds",
         {{24, 2000}},
         "the header names 2000 frames, more than 1084"},
        {"no frames", {{24, 0}}, "the header names no frames"},
        {"no steps", {{28, 0}}, "the header names no steps"},
        {"steps", {{28, 0xFFFFFFFF}}, "the header names 4294967295 steps, more than 65536"},
        {"steps without a sequence", {{28, 3}}, "the header names 3 steps for 2 frames"},
        {"a sequence announced and missing",
         {{28, 3}, {52, 3}},
         "the header names 3 steps for 2 frames and the 'seq ' chunk is missing"},
        {"a sequence too short",
         {{28, 3}, {52, 3}, {56, 0x20716573 /* "seq " */}},
         "the 'seq ' chunk holds 2 values for 3 steps"},
        {"bare bitmaps",
         {{52, 0}},
         "the frames are bare bitmaps (flag 1 of the 'anih' header is clear), which are not read"},
        {"chunk size",
         {{16, 0xFFFFFFF0}},
         "the 'anih' chunk at byte 12 claims 4294967280 bytes, but 8652 are left"},
        {"header too short", {{16, 20}}, "the 'anih' chunk is 20 bytes, not 36"},
        {"no header", {{12, 0x6B6E756A /* "junk" */}}, "the file has no 'anih' header"},
        {"frame list renamed", {{80, 0x6D617266 + 1}}, "the file has no 'fram' list of frames"},
        {"two headers", {{56, 0x68696E61 /* "anih" */}}, "the file holds two 'anih' chunks"},
    };
    for (const auto& r : rows) {
        // Each row starts from the undamaged bytes, so the fault reported is due to that row's
        // patches alone.
        Bytes b = good;
        for (const auto& [at, value] : r.patches)
            put32(b, at, value);
        KilnError error;
        EXPECT_FALSE(ReadAnimatedCursor(b, "x.ani", error)) << r.what;
        EXPECT_EQ(error.description, std::string("Invalid picture: x.ani: ") + r.fault) << r.what;
    }
}

TEST(ReadAnimatedCursor, ToleratesARiffSizePastTheEndAndAPadByteLeftOver) {
    Bytes b = readBytes(Valid + "ani_two_frames_rate.ani");
    // The outer size now claims 2147483647 bytes, far more than there are. Unlike the size of an
    // inner chunk, which is refused when it runs past the end, this one must not stop the reader.
    put32(b, 4, 0x7FFFFFFF);
    // One byte is too short for another chunk header and has to be passed over at the end.
    b.push_back(0);
    KilnError error;
    const auto c = ReadAnimatedCursor(b, "x.ani", error);
    ASSERT_TRUE(c) << error.message();
    EXPECT_EQ(c->frames.size(), 2u);
}

TEST(ReadAnimatedCursor, OtherFilesAreNotAnimatedCursors) {
    for (const char* file : {"pattern.png", "magick_32bit.ico"}) {
        KilnError error;
        EXPECT_FALSE(looksLikeAnimatedCursor(readBytes(Valid + file))) << file;
        EXPECT_FALSE(ReadAnimatedCursor(readBytes(Valid + file), "x", error)) << file;
        EXPECT_EQ(error.description,
                  "Invalid picture: x: not an animated cursor (no RIFF header of form ACON)");
    }
    // WebP is a RIFF file too, so the first four bytes are not enough: the form at byte 8 decides.
    // The size of 4 covers just that form.
    const Bytes webp{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'};
    EXPECT_FALSE(looksLikeAnimatedCursor(webp));
    EXPECT_EQ(detectPictureFormat(webp), PictureFormat::Unknown);
    EXPECT_EQ(detectPictureFormat(readBytes(Valid + "ani_sequence.ani")),
              PictureFormat::AnimatedCursor);
}

// Takes a colour from 0 to 3. The sequence fixture stores colours 0 to 2 in that order, so the
// colour is also the index; colour 3 is the second frame of the other fixture.
Bytes frameFile(int colour) {
    // The fixture frames, each a cursor file of its own.
    const AnimatedCursor c = readFixture(Valid + "ani_sequence.ani");
    if (colour < 3)
        return c.frames[colour];
    return readFixture(Valid + "ani_info_odd.ani").frames[1];
}

TEST(AnimatedCursorBytes, AnIndependentReaderFindsTheLayoutAndTheFramesAsGiven) {
    // A frame of odd length needs its pad byte.
    Bytes odd = frameFile(1);
    odd.push_back(0x5A);
    // In the second row the step rates, all 4, win over the cursor's own 9 and end up in the
    // header with no rate chunk. In the third they differ, so the chunk is written and the header
    // carries 1, the first step's rate. Flags 3 there is 1 for icon frames plus 2 for a sequence.
    const struct {
        const char* what;
        AnimatedCursor cursor;
        const char* layout;
    } rows[] = {
        {"in order, one rate",
         {{frameFile(0), frameFile(1)}, {}, {}, 9},
         "chunks anih LIST\n"
         "anih frames 2 steps 2 size 0x0 bits 0 planes 0 rate 9 flags 1\n"
         "fram 2\n"},
        {"the sequence of the frames in order is left out, equal rates are the header's",
         {{frameFile(0), frameFile(1), frameFile(2)}, {0, 1, 2}, {4, 4, 4}, 9},
         "chunks anih LIST\n"
         "anih frames 3 steps 3 size 0x0 bits 0 planes 0 rate 4 flags 1\n"
         "fram 3\n"},
        {"a sequence and rates that differ",
         {{frameFile(0), odd, frameFile(3)}, {2, 0, 1, 1, 0, 2}, {1, 2, 3, 4, 5, 600}, 6},
         "chunks anih rate seq LIST\n"
         "anih frames 3 steps 6 size 0x0 bits 0 planes 0 rate 1 flags 3\n"
         "rate 1 2 3 4 5 600\n"
         "seq 2 0 1 1 0 2\n"
         "fram 3\n"},
    };
    for (const auto& r : rows) {
        // A new folder for each row keeps frame files of an earlier row from being taken for this
        // one's.
        TempFolder dir;
        const std::string path = dir.file("out.ani");
        // The writer returns an error when it fails, so an empty result is success.
        ASSERT_FALSE(WriteAnimatedCursor(path, r.cursor)) << r.what;
        // The script prints the layout and puts each frame in the folder as frame0, frame1 and so
        // on. With stderr joined to its output, a crash of the script shows up in the failed
        // comparison.
        EXPECT_EQ(commandOutput("/usr/bin/python3 '" + LayoutReader + "' '" + path + "' '" +
                                dir.path.string() + "' 2>&1"),
                  r.layout)
            << r.what;
        // Byte for byte, the odd frame must come back without its pad byte, so the chunk size has
        // to give the true length.
        for (std::size_t f = 0; f < r.cursor.frames.size(); ++f)
            EXPECT_EQ(readBytes(dir.file("frame" + std::to_string(f))), r.cursor.frames[f])
                << r.what << " frame " << f;
        // And our reader gives the same steps back.
        const AnimatedCursor back = readFixture(path);
        // Frame and rate are compared step by step, not field by field, because the writer may
        // drop a sequence or rate list that says nothing new.
        ASSERT_EQ(back.steps(), r.cursor.steps()) << r.what;
        for (std::size_t s = 0; s < back.steps(); ++s) {
            EXPECT_EQ(back.frameOfStep(s), r.cursor.frameOfStep(s)) << r.what << " " << s;
            EXPECT_EQ(back.jiffiesOfStep(s), r.cursor.jiffiesOfStep(s)) << r.what << " " << s;
        }
    }
}

// A jiffy is 1/60 of a second. 257698037 x 1000 / 60 = 4294967283.3 is the last to fit in 32 bits;
// one more is held at the maximum and does not wrap to a tiny delay. The product with 1000 itself
// needs more than 32 bits.
TEST(JiffiesToMilliseconds, RoundsToTheNearestMillisecond) {
    EXPECT_EQ(jiffiesToMilliseconds(6), 100u);
    EXPECT_EQ(jiffiesToMilliseconds(1), 17u); // 16.67
    EXPECT_EQ(jiffiesToMilliseconds(0), 0u);
    EXPECT_EQ(jiffiesToMilliseconds(257698037), 4294967283u);
    EXPECT_EQ(jiffiesToMilliseconds(257698038), 0xFFFFFFFFu); // 4294967300 does not fit
    EXPECT_EQ(jiffiesToMilliseconds(0xFFFFFFFF), 0xFFFFFFFFu);
}

} // namespace

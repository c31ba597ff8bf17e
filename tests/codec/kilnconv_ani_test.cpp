// kilnconv with an animated cursor as its input: every type but xcursor takes
// the frame of the first step (the animated X cursor itself is checked with
// libXcursor in tests/interop); a damaged file writes nothing.
#include "codec/icon/animated_cursor.h"
#include "codec/icon/icon_reader.h"
#include "support/animated_frames.h"
#include "support/kilnconv.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";
const std::string Invalid = std::string(KILN_TEST_DATA) + "/invalid/";

// Each output is read back with ReadIconFile, so the hot spot and pixels compared are those stored
// in the file.
TEST(KilnconvAni, OtherTypesTakeTheFirstStepsFrameAndItsHotSpot) {
    // The sequence starts with frame 2.
    const struct {
        const char* type;
        // Extra arguments for the run. The second row shows that --hotspot 30,1 replaces the hot
        // spot that the frame brings along.
        std::vector<std::string> more;
        // An icon has no hot spot, so the ico24 row expects nullopt even though the source frame
        // has one.
        std::optional<HotSpot> hotSpot;
    } rows[] = {
        {"cur", {}, animated_frames::hotSpot(2)},
        {"cur", {"--hotspot", "30,1"}, HotSpot{30, 1}},
        {"ico24", {}, std::nullopt},
    };
    for (const auto& r : rows) {
        // A new folder for each row, so an output left by the row before cannot pass for this
        // one's.
        TempFolder dir;
        const std::string out = dir.file("out");
        std::vector<std::string> args{Valid + "ani_sequence.ani", out, "--type", r.type};
        args.insert(args.end(), r.more.begin(), r.more.end());
        const ProgramRun run = kilnconv(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        KilnError error;
        const std::optional<IconImage> icon = ReadIconFile(out, error);
        ASSERT_TRUE(icon) << error.message();
        EXPECT_EQ(icon->hotSpot, r.hotSpot) << r.type;
        const Bitmap p = icon->picture();
        ASSERT_EQ(p.width(), 32);
        // Mismatches are counted and checked once, so a wrong frame gives one failure instead of
        // up to 1024.
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                wrong += p.at(x, y) != animated_frames::pixel(2, 32, x, y);
        EXPECT_EQ(wrong, 0) << r.type;
    }
}

TEST(KilnconvAni, ADamagedFileIsAnInputErrorAndWritesNothing) {
    const std::string in = Invalid + "ani_sequence_out_of_range.ani";
    for (const char* type : {"xcursor", "cur"}) {
        TempFolder dir;
        const std::string out = dir.file("out");
        const ProgramRun run = kilnconv({in, out, "--type", type});
        EXPECT_EQ(run.exitCode, 1) << type;
        // The whole of stderr is compared, so the input path as given, the step and frame numbers
        // and the final newline are all fixed by this test.
        EXPECT_EQ(run.err, "kilnconv: Error # 481 - Invalid picture: " + in +
                               ": step 1 of the sequence names frame 7 of 4 (frames 0 to 3)\n")
            << type;
        EXPECT_FALSE(std::filesystem::exists(out)) << type;
    }
}

// One frame shown for many steps: refused before any image is made.
TEST(KilnconvAni, AnXCursorBeyondItsBoundsIsAnInputError) {
    const Bytes frame = readBytes(Valid + "magick_32bit.ico");
    const struct {
        // Each row passes one bound only. 2049 steps at 64 x 64 are 2049 * 4096 = 8392704 pixels,
        // one image beyond 8388608, with few images. 65536 steps at sizes 1 and 2 are 131072
        // images but only 65536 * (1 + 4) = 327680 pixels.
        std::uint32_t steps;
        const char* sizes;
        const char* fault;
    } rows[] = {
        {2049, "64",
         "the X cursor would hold 2049 images of 8392704 pixels in all, more than 65536 images "
         "or 8388608 pixels"},
        {65536, "1,2",
         "the X cursor would hold 131072 images of 327680 pixels in all, more than 65536 images "
         "or 8388608 pixels"},
    };
    for (const auto& r : rows) {
        TempFolder dir;
        // The file holds just two copies of one frame; the length of the vector gives the number
        // of steps, so a small input asks for a very large output.
        AnimatedCursor cursor{{frame, frame}, std::vector<std::uint32_t>(r.steps, 1), {}, 6};
        const std::string in = dir.file("long.ani");
        writeBytes(in, animatedCursorBytes(cursor));
        const std::string out = dir.file("out");
        const ProgramRun run = kilnconv({in, out, "--type", "xcursor", "--sizes", r.sizes});
        EXPECT_EQ(run.exitCode, 1) << r.steps;
        EXPECT_EQ(run.err,
                  "kilnconv: Error # 481 - Invalid picture: " + in + ": " + r.fault + "\n");
        EXPECT_FALSE(std::filesystem::exists(out)) << r.steps;
    }
}

TEST(KilnconvAni, HelpNamesAnimatedCursors) {
    const ProgramRun help = kilnconv({"--help"});
    EXPECT_NE(help.out.find("An animated cursor (.ani) is read as the frame of its first step"),
              std::string::npos)
        << help.out;
    // A jiffy is 1/60 second, so 6 of them are 100 ms.
    EXPECT_NE(help.out.find("6 jiffies are 100 ms"), std::string::npos);
}

} // namespace

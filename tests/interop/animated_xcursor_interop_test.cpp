// kilnconv's animated X cursors as libXcursor loads them: for each nominal
// size one image a step, in step order, with the step's delay, the frame's
// pixels and its hot spot. The expected pixels are those make_fixtures.py
// drew (support/animated_frames.h), scaled by the set rule where the frame
// holds no image of the size (worked out by support/icon_set_design.h).
#include "support/animated_frames.h"
#include "support/icon_set_design.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace {

using testfiles::TempFolder;

const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";

XcursorPixel argb(Colour c) {
    if (c == TransparentColor)
        return 0;
    return 0xFF000000u | static_cast<XcursorPixel>(redOf(c)) << 16 |
           static_cast<XcursorPixel>(greenOf(c)) << 8 | blueOf(c);
}

Bitmap frameDesign(int frame) {
    Bitmap d(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            d.at(x, y) = animated_frames::pixel(frame, 32, x, y);
    return d;
}

// Where the frame's file holds an image of the side: that image as drawn.
// Elsewhere: the 32 x 32 image at the side, keeping the hot spot's row and
// column.
std::vector<XcursorPixel> expectedPixels(int frame, int side, bool own, HotSpot designHotSpot) {
    std::vector<XcursorPixel> out;
    if (own) {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                out.push_back(argb(animated_frames::pixel(frame, side, x, y)));
        return out;
    }
    for (const set_design::Rgba& p : set_design::expected(frameDesign(frame), side, designHotSpot))
        out.push_back(
            p.a == 0 ? 0u : 0xFF000000u | XcursorPixel{p.r} << 16 | XcursorPixel{p.g} << 8 | p.b);
    return out;
}

struct Step {
    int frame; // the fixture frame it shows
    XcursorUInt delay;
};

// The images libXcursor loads for `side` are the steps, in order. The hot
// spots are the images' own, or without `own`, the 32 x 32 design's.
void expectSteps(const std::string& path, int side, bool own, const std::vector<Step>& steps,
                 const std::vector<HotSpot>& hotSpots) {
    XcursorImages* images = XcursorFilenameLoadImages(path.c_str(), side);
    ASSERT_NE(images, nullptr) << side;
    ASSERT_EQ(images->nimage, static_cast<int>(steps.size())) << side;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const XcursorImage* image = images->images[s];
        const auto n = static_cast<XcursorDim>(side);
        EXPECT_EQ(image->size, n) << side << " step " << s;
        ASSERT_EQ(image->width, n) << side << " step " << s;
        ASSERT_EQ(image->height, n) << side << " step " << s;
        EXPECT_EQ(image->delay, steps[s].delay) << side << " step " << s;
        const HotSpot h =
            own ? hotSpots[s]
                : set_design::expectedHotSpot(frameDesign(steps[s].frame), hotSpots[s], side);
        EXPECT_EQ(image->xhot, static_cast<XcursorDim>(h.x)) << side << " step " << s;
        EXPECT_EQ(image->yhot, static_cast<XcursorDim>(h.y)) << side << " step " << s;
        const std::vector<XcursorPixel> want =
            expectedPixels(steps[s].frame, side, own, hotSpots[s]);
        std::size_t wrong = 0;
        for (std::size_t p = 0; p < want.size(); ++p)
            wrong += image->pixels[p] != want[p];
        EXPECT_EQ(wrong, 0u) << side << " step " << s;
    }
    XcursorImagesDestroy(images);
}

int allImages(const std::string& path) {
    XcursorImages* all = XcursorFilenameLoadAllImages(path.c_str());
    const int n = all ? all->nimage : -1;
    if (all)
        XcursorImagesDestroy(all);
    return n;
}

std::vector<HotSpot> ownHotSpots(const std::vector<Step>& steps, int side) {
    std::vector<HotSpot> out;
    for (const Step& s : steps)
        out.push_back(animated_frames::hotSpot(s.frame, side));
    return out;
}

ProgramRun convert(const std::string& fixture, const std::string& out,
                   const std::vector<std::string>& more) {
    std::vector<std::string> args{Valid + fixture, out, "--type", "xcursor"};
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(KILNCONV_PATH, args);
}

TEST(AnimatedXCursor, TwoFramesAtTheDefaultSizeEachWithItsRate) {
    TempFolder dir;
    const std::string out = dir.file("busy");
    const ProgramRun run = convert("ani_two_frames_rate.ani", out, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(allImages(out), 2);
    const std::vector<Step> steps{{0, 100}, {1, 200}}; // 6 and 12 jiffies
    expectSteps(out, 32, true, steps, ownHotSpots(steps, 32));
}

TEST(AnimatedXCursor, TheSequenceRepeatsFramesAtEverySize) {
    TempFolder dir;
    const std::string out = dir.file("busy");
    const ProgramRun run = convert("ani_sequence.ani", out, {"--sizes", "24,32"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(allImages(out), 10);
    const std::vector<Step> steps{{2, 100}, {0, 100}, {1, 100}, {0, 100}, {2, 100}};
    expectSteps(out, 32, true, steps, ownHotSpots(steps, 32));
    // No 24 x 24 image in the frames: the 32 x 32 one scaled, the hot spot
    // with it.
    expectSteps(out, 24, false, steps, ownHotSpots(steps, 32));
}

TEST(AnimatedXCursor, AFramesOwnImageOfTheSizeIsUsedAsItIs) {
    TempFolder dir;
    const std::string out = dir.file("busy");
    const ProgramRun run = convert("ani_multi_size.ani", out, {"--sizes", "16,24,48"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(allImages(out), 6);
    const std::vector<Step> steps{{0, 100}, {1, 100}};
    expectSteps(out, 16, true, steps, ownHotSpots(steps, 16));
    expectSteps(out, 48, true, steps, ownHotSpots(steps, 48));
    expectSteps(out, 24, false, steps, ownHotSpots(steps, 32));
}

TEST(AnimatedXCursor, AGivenHotSpotReplacesEveryFramesOwn) {
    TempFolder dir;
    const std::string out = dir.file("busy");
    const ProgramRun run =
        convert("ani_multi_size.ani", out, {"--sizes", "16,24,48", "--hotspot", "31,1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Step> steps{{0, 100}, {1, 100}};
    expectSteps(out, 16, true, steps, {{15, 0}, {15, 0}});
    expectSteps(out, 24, false, steps, {{31, 1}, {31, 1}});
    expectSteps(out, 48, true, steps, {{46, 1}, {46, 1}});
}

// Fitted, a frame enlarged twice is every pixel a 2 x 2 block, as the set
// rule makes it, and each frame's own hot spot goes with its pixel:
// floor(h 64 / 32) for these 32 x 32 frames.
TEST(AnimatedXCursor, FitScalesEveryFrameWhole) {
    TempFolder dir;
    const std::string out = dir.file("busy");
    const ProgramRun run = convert("ani_two_frames_rate.ani", out, {"--fit", "--sizes", "64"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Step> steps{{0, 100}, {1, 200}};
    expectSteps(out, 64, false, steps, ownHotSpots(steps, 32));
}

} // namespace

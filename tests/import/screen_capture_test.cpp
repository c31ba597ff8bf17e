/*
 * Drives the screen grab without a window: a GrabState made from a snapshot is fed pointer moves,
 * presses and releases, and the tests read the square, the taken block and the outline back from
 * it. A move has to come before a press, because only the move carries a position. The taken block
 * reaches the editor through mnuPopupSave_Click, as a single undoable edit. The snapshot's colours
 * are computed from their positions, so a block taken one pixel off shows up.
 */
#include "import/screen_capture.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A screen whose every pixel says where it is.
Colour where(int x, int y) {
    // Red and green hold the low bytes of x and y, and blue the rest: x / 256 in its upper four
    // bits, y / 256 in its lower four. (300, 200) gives RGB(44, 200, 16). Colours stay distinct
    // while both coordinates are below 4096.
    return RGB(x % 256, y % 256, (x / 256) * 16 + y / 256);
}
Bitmap screen(int w = 640, int h = 480) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.at(x, y) = where(x, y);
    return b;
}

// Move, press and release at one snapshot pixel.
void click(GrabState& g, int x, int y) {
    // The press and the release take no coordinates and act on the place of the last move, so the
    // move must come first.
    frmGrab_MouseMove(g, x, y);
    frmGrab_MouseDown(g);
    frmGrab_MouseUp(g);
}

TEST(ScreenCapture, AClickTakesTheBlockUpAndLeftOfThePointer) {
    GrabState g = GrabIcon(screen());
    EXPECT_FALSE(g.Shape1.visible);
    EXPECT_FALSE(g.Picture1.visible);

    // The pointer sits just outside the block's lower right corner: 100 - 32 = 68 and 60 - 32 =
    // 28, so the pixel under the pointer is not taken.
    frmGrab_MouseMove(g, 100, 60);
    EXPECT_TRUE(g.Shape1.visible);
    EXPECT_EQ(g.Shape1.left, 68);
    EXPECT_EQ(g.Shape1.top, 28);
    EXPECT_EQ(g.Shape1.width, 32);
    EXPECT_EQ(g.Shape1.borderStyle, BorderStyle::Dotted);
    frmGrab_MouseDown(g);
    frmGrab_MouseUp(g);

    // Columns 68-99, rows 28-59, exactly as on the screen.
    ASSERT_TRUE(g.Picture1.visible);
    EXPECT_EQ(g.Picture1.left, 68);
    EXPECT_EQ(g.Picture1.top, 28);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(g.Picture1.pixels.at(x, y), where(68 + x, 28 + y)) << x << ", " << y;
    // The square becomes a solid frame round the block.
    EXPECT_EQ(g.Shape1.left, 67);
    EXPECT_EQ(g.Shape1.top, 27);
    // The 32 pixels of the block and one more on each side, which is also why left and top went
    // down by one.
    EXPECT_EQ(g.Shape1.width, 34);
    EXPECT_EQ(g.Shape1.height, 34);
    EXPECT_EQ(g.Shape1.borderStyle, BorderStyle::Solid);
}

TEST(ScreenCapture, GreyWhereTheSquareReachesPastTheSnapshot) {
    const Bitmap shot = screen(200, 100);
    const struct {
        int x, y;
    } pointers[] = {{100, 60}, {10, 5}, {0, 0}, {32, 32}, {31, 50}, {199, 99}, {-5, 40}};
    // The pointers cover the edge cases: (0, 0) and (-5, 40) leave the block wholly grey, (31, 50)
    // leaves one grey column at x = -1, and (32, 32) is the nearest to the corner that has no
    // grey, taking 0 to 31 both ways.
    for (const auto& p : pointers) {
        GrabState g = GrabIcon(shot);
        click(g, p.x, p.y);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Block pixel (x, y) traced back to the snapshot; for pointer (10, 5) only the
                // last 10 columns and 5 rows have coordinates of 0 or more.
                const int sx = p.x - 32 + x, sy = p.y - 32 + y;
                const Colour want = shot.contains(sx, sy) ? where(sx, sy) : GrabBackground;
                ASSERT_EQ(g.Picture1.pixels.at(x, y), want)
                    << "pointer " << p.x << ", " << p.y << " block " << x << ", " << y;
            }
    }
}

TEST(ScreenCapture, ReselectHidesBothAndTheFrameKeepsItsSizeUntilThePress) {
    GrabState g = GrabIcon(screen());
    click(g, 100, 60);
    mnuPopupReselect_Click(g);
    EXPECT_FALSE(g.Picture1.visible);
    EXPECT_FALSE(g.Shape1.visible);

    frmGrab_MouseMove(g, 300, 200);
    EXPECT_TRUE(g.Shape1.visible);
    EXPECT_EQ(g.Shape1.left, 268);
    // The width is still that of the solid frame from the first grab, while left is already
    // reckoned from the pointer as 300 - 32. The press sets the width back to 32, so the block
    // itself is not affected.
    EXPECT_EQ(g.Shape1.width, 34);
    EXPECT_EQ(g.Shape1.borderStyle, BorderStyle::Dotted);
    frmGrab_MouseDown(g);
    EXPECT_EQ(g.Shape1.width, 32);
    frmGrab_MouseUp(g);
    EXPECT_EQ(g.Picture1.left, 268);
    EXPECT_EQ(g.Picture1.pixels, snapshotBlock(screen(), 268, 168));
}

TEST(ScreenCapture, TheOutlineInvertsWhatLiesBeneath) {
    GrabState g = GrabIcon(screen());
    frmGrab_MouseMove(g, 100, 60);
    // Dotted: every other pixel of the 124 round a 32 x 32 square.
    std::vector<OutlinePixel> dotted = shape1Outline(g);
    // The square has 4 * 32 - 4 = 124 edge pixels, each corner counted once, and half of them are
    // drawn.
    EXPECT_EQ(dotted.size(), 62u);
    std::set<std::pair<int, int>> seen;
    for (const OutlinePixel& p : dotted) {
        EXPECT_TRUE(p.x == 68 || p.x == 99 || p.y == 28 || p.y == 59) << p.x << ", " << p.y;
        // The exclusive or flips every bit of the three channels, so the outline differs from any
        // colour beneath it.
        EXPECT_EQ(p.colour, where(p.x, p.y) ^ 0xFFFFFF);
        seen.insert({p.x, p.y});
    }
    EXPECT_TRUE(seen.count({68, 28}));
    // The dots begin at the top left corner, which makes its right-hand neighbour the first gap.
    EXPECT_FALSE(seen.count({69, 28}));

    // Solid once taken, round the block; Picture1 lies beneath it only
    // inside, so the frame inverts the snapshot.
    frmGrab_MouseDown(g);
    frmGrab_MouseUp(g);
    const std::vector<OutlinePixel> solid = shape1Outline(g);
    // The frame is 34 wide and has no gaps: 132 pixels, corners counted once.
    EXPECT_EQ(solid.size(), 4u * 34 - 4);
    for (const OutlinePixel& p : solid) {
        EXPECT_TRUE(p.x == 67 || p.x == 100 || p.y == 27 || p.y == 60) << p.x << ", " << p.y;
        EXPECT_EQ(p.colour, where(p.x, p.y) ^ 0xFFFFFF);
    }
    // The outline is drawn over the window, never into the block.
    EXPECT_EQ(g.Picture1.pixels, snapshotBlock(g.snapshot, 68, 28));
}

TEST(ScreenCapture, CaptureIsOneEditOfTheCurrentDocument) {
    StartedEditor t;
    Editor& e = t.e;
    // Set by hand, with no file opened, so the checks below can tell that a capture keeps the
    // document's file name and caption, unlike opening a picture.
    e.document.CurrentFile = "/icons/a.ico";
    e.document.Caption = "Pixelkiln 3.0 [/icons/a.ico]";
    const Bitmap before = e.surfaces.picReal.image();
    const std::size_t states = e.history.undoSize();

    Bitmap shot = screen();
    // A grey strip inside the block to be taken: snapshot (70, 30) becomes block pixel (2, 2), as
    // 70 - 68 = 2 and 30 - 28 = 2.
    for (int x = 70; x < 80; ++x)
        shot.at(x, 30) = RGB(197, 197, 197);
    GrabState g = GrabIcon(shot);
    click(g, 100, 60);
    mnuPopupSave_Click(e, g);

    EXPECT_EQ(e.surfaces.picReal.image(), snapshotBlock(shot, 68, 28));
    EXPECT_EQ(e.surfaces.picReal.Point(2, 2), TransparentColor) << "screen grey is transparent";
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(e.history.undoSize(), states + 1);
    EXPECT_TRUE(e.undoButtons.undoButtonEnabled);
    EXPECT_EQ(e.document.CurrentFile, "/icons/a.ico");
    EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [/icons/a.ico]");
    // The view shows the block too.
    EXPECT_EQ(e.surfaces.picContainer.Point(10 * 5 + 5, 10 * 7 + 5), where(73, 35));

    // A single step must bring back the picture from before the capture, which shows that the
    // whole block went in as one edit.
    UndoStep(e);
    EXPECT_EQ(e.surfaces.picReal.image(), before);
}

TEST(ScreenCapture, ChoosingWithoutCaptureLeavesTheEditorAlone) {
    StartedEditor t;
    const Bitmap before = t.e.surfaces.picReal.image();
    GrabState g = GrabIcon(screen());
    click(g, 100, 60);
    mnuPopupReselect_Click(g);
    // A second choice after Reselect, still without mnuPopupSave_Click: neither block may reach
    // the editor.
    click(g, 200, 100);
    // Abort closes the window; the editor never saw any of it.
    EXPECT_EQ(t.e.surfaces.picReal.image(), before);
    EXPECT_FALSE(t.e.document.ImageModified);
    EXPECT_EQ(t.e.history.undoSize(), 1u);
}

TEST(ScreenCapture, PointerPositionsMapOntoSnapshotPixels) {
    const struct {
        const char* name;
        // The sizes are logical width and height, then snapshot width and height; their ratio is
        // the scale. For 1536 to 1920 it is 1.25, so logical 80 is pixel 100.
        SnapshotMapping m;
        double logical;
        int pixel;
    } cases[] = {
        {"unscaled", {1024, 768, 1024, 768}, 100, 100},
        {"scale 2", {512, 384, 1024, 768}, 50, 100},
        {"scale 2, half a pixel on", {512, 384, 1024, 768}, 50.5, 101},
        {"scale 1.5", {1024 / 1.5, 768 / 1.5, 1024, 768}, 100 / 1.5, 100},
        {"scale 1.5, next pixel", {1024 / 1.5, 768 / 1.5, 1024, 768}, 101 / 1.5, 101},
        {"scale 1.25", {1536, 864, 1920, 1080}, 80, 100},
    };
    // Values such as 100 / 1.5 have no exact binary form, so the product may fall a hair below
    // 100, where simply cutting off the fraction would give 99. The expected pixel is still 100.
    for (const auto& c : cases) {
        EXPECT_EQ(c.m.toSnapshotX(c.logical), c.pixel) << c.name;
        // One logical value serves both axes because each case has the same scale across and down.
        EXPECT_EQ(c.m.toSnapshotY(c.logical), c.pixel) << c.name;
        EXPECT_DOUBLE_EQ(c.m.toLogicalX(c.pixel), c.pixel * c.m.logicalWidth / c.m.snapshotWidth)
            << c.name;
        // There and back must end on the same pixel, or a square drawn at a logical position would
        // drift from the block it stands for.
        EXPECT_EQ(c.m.toSnapshotX(c.m.toLogicalX(c.pixel)), c.pixel) << c.name;
    }
}

} // namespace

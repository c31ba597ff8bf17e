/*
 * Checks how PaintDown draws the 32 x 32 edit image into the view at ten units to a pixel, with
 * grid lines on the multiples of ten. It also pins how the grid's colour is chosen: the colour
 * already at view point (0, 0) decides it, so one repaint sets up the next.
 */
#include "image/paint_down.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

namespace {

TEST(PaintDown, ShowsTheImageInCellInteriorsWithTheGridBetween) {
    StartedEditor t;
    Editor& e = t.e;
    e.surfaces.picReal.setPicture(Bitmap(32, 32, TransparentColor));
    e.surfaces.picReal.PSet(31, 31, RGB(10, 20, 30));
    e.surfaces.picReal.PSet(0, 0, RGB(1, 2, 3));
    PaintDown(e);
    // Cell 31 runs from 310 to 320 with grid lines at both ends, so its interior is 311 to 319.
    // The loop reads its top row and its right column.
    for (int v = 311; v <= 319; ++v) {
        EXPECT_EQ(e.surfaces.picContainer.Point(v, 311), RGB(10, 20, 30));
        EXPECT_EQ(e.surfaces.picContainer.Point(319, v), RGB(10, 20, 30));
    }
    EXPECT_EQ(e.surfaces.picContainer.Point(1, 1), RGB(1, 2, 3));
    EXPECT_EQ(e.surfaces.picContainer.Point(12, 12), TransparentColor);
    // The last line, at 320, closes cell 31. 155 is the middle of cell 15, so no crossing line can
    // be mistaken for the one read.
    for (int g = 0; g <= 320; g += 10) {
        EXPECT_EQ(e.surfaces.picContainer.Point(g, 155), GridColor) << "vertical line " << g;
        EXPECT_EQ(e.surfaces.picContainer.Point(155, g), GridColor) << "horizontal line " << g;
    }
    EXPECT_EQ(e.surfaces.picContainer.Point(0, 0), GridColor);
    EXPECT_EQ(e.surfaces.frameColour, Black);
}

TEST(PaintDown, AlternativeGridLastsUntilPointZeroGetsAnotherColour) {
    StartedEditor t;
    Editor& e = t.e;
    e.surfaces.picContainer.PSet(
        0, 0, AltGridColor); // as a floating paste at the top-left cell leaves it
    PaintDown(e);
    EXPECT_EQ(e.surfaces.picContainer.Point(0, 0), AltGridColor);
    EXPECT_EQ(e.surfaces.picContainer.Point(100, 55), AltGridColor);
    EXPECT_EQ(e.surfaces.frameColour, White);
    PaintDown(e);
    EXPECT_EQ(e.surfaces.picContainer.Point(100, 55), AltGridColor) << "the next repaint keeps it";
    EXPECT_EQ(e.surfaces.frameColour, White);
    mnuNew_Click(e); // New clears the view to TransparentColor
    EXPECT_EQ(e.surfaces.picContainer.Point(100, 55), GridColor);
    EXPECT_EQ(e.surfaces.frameColour, Black);
}

} // namespace

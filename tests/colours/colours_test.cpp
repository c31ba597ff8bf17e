/*
 * Checks how a mouse press or move becomes a drawing colour: on the drawn palette, on the
 * transparent swatch, through the colour chooser, or by picking a pixel from the view. Most tests
 * start a fresh editor, call the mouse handlers directly and read the result from the editor's
 * colours or read-outs. Dialog answers are queued beforehand, and the messages shown are collected
 * for checking.
 */
#include "colours/colour_commands.h"
#include "colours/palette.h"
#include "support/gesture.h"
#include "support/started_editor.h"
#include "tools/selectors.h"

#include <gtest/gtest.h>

namespace {

// Cells repeat every 18 pixels, so 18 * n - 9 is the middle of cell n: column 8, row 6 is sampled
// at (135, 99).
TEST(Palette, DrawsTheTableWithSunkenEdges) {
    const Surface s = palette::drawPalette();
    ASSERT_EQ(s.width(), 150);
    ASSERT_EQ(s.height(), 114);
    EXPECT_EQ(s.Point(18 * 1 - 9, 18 * 1 - 9), RGB(255, 128, 128));
    EXPECT_EQ(s.Point(18 * 8 - 9, 18 * 6 - 9), RGB(255, 255, 255));
    EXPECT_EQ(s.Point(18 * 7 - 9, 18 * 5 - 9), RGB(64, 0, 64));
    EXPECT_EQ(s.Point(18 * 7 - 9, 18 * 6 - 9), RGB(64, 0, 64)) << "RGB(64,0,64) stands twice";
    // The square of cell (1, 1) spans 2..17; its edge runs at 0 (shadow) and 19 (highlight).
    EXPECT_EQ(s.Point(2, 2), RGB(255, 128, 128));
    EXPECT_EQ(s.Point(17, 17), RGB(255, 128, 128));
    EXPECT_EQ(s.Point(0, 5), palette::EdgeShadow);
    EXPECT_EQ(s.Point(5, 0), palette::EdgeShadow);
    EXPECT_EQ(s.Point(19, 5), palette::EdgeHighlight);
    // Column 1 lies between the shadow at 0 and the square that starts at 2, so the background
    // shows through.
    EXPECT_EQ(s.Point(1, 5), palette::BackColour);
    EXPECT_EQ(s.Point(149, 113), palette::BackColour);
}

TEST(Colours, PalettePickTakesTheDrawnCellUnderEitherButton) {
    StartedEditor t;
    picBasic_MouseDown(t.e, mouse::Left, 5, 5);
    EXPECT_EQ(t.e.colours.PicMseColor, RGB(255, 128, 128));
    // 129 / 18 and 93 / 18 give column 8, row 6, the white last cell.
    picBasic_MouseDown(t.e, mouse::Right, 18 * 7 + 3, 18 * 5 + 3);
    EXPECT_EQ(t.e.colours.PicMseColorR, RGB(255, 255, 255));
    // A click between squares still takes Int(x / 18) + 1; the middle button
    // sets the right colour.
    picBasic_MouseDown(t.e, mouse::Middle, 18.0, 36.5);
    EXPECT_EQ(t.e.colours.PicMseColorR, palette::PaletteColors(2, 3));
    // The right and bottom margins sample outside the palette: nothing changes.
    picBasic_MouseDown(t.e, mouse::Left, 145, 10);
    // x = 145 would be column 9 of 8, and y = 110 row 7 of 6.
    picBasic_MouseDown(t.e, mouse::Left, 10, 110);
    EXPECT_EQ(t.e.colours.PicMseColor, RGB(255, 128, 128));
}

TEST(Colours, ReadOutsShowComponentsAndMinusOneOutside) {
    StartedEditor t;
    picBasic_MouseMove(t.e.readOuts, t.e.surfaces, t.e.host, 18 * 2 + 5,
                       18 * 1 + 5); // column 3, row 2: RGB(128,255,0)
    EXPECT_EQ(t.e.readOuts.TextR, "128");
    EXPECT_EQ(t.e.readOuts.TextG, "255");
    EXPECT_EQ(t.e.readOuts.TextB, "0");
    // Outside the palette the red box alone carries the -1; green and blue read 0.
    picBasic_MouseMove(t.e.readOuts, t.e.surfaces, t.e.host, 149, 5);
    EXPECT_EQ(t.e.readOuts.TextR, "-1");
    EXPECT_EQ(t.e.readOuts.TextG, "0");
    EXPECT_EQ(t.e.readOuts.TextB, "0");
    swatch_MouseMove(t.e.readOuts, t.e.host, TransparentColor);
    EXPECT_EQ(t.e.readOuts.TextR, "197");
    EXPECT_EQ(t.e.readOuts.MouseColor, TransparentColor);
}

TEST(Colours, MoreColoursNeverYieldsTransparentAndSwitchesTheEraserOff) {
    StartedEditor t;
    ChooseErase(t.e);
    t.dialogs.colours = {RGB(197, 197, 197)};
    cmdMore_MouseDown(t.e, mouse::Left);
    // The chooser returned the transparent colour itself, so each component is stored one lower,
    // 196 for 197.
    EXPECT_EQ(t.e.colours.PicMseColor, RGB(196, 196, 196));
    EXPECT_FALSE(t.e.tools.EraseTool);
    EXPECT_TRUE(t.e.tools.DrawTool);
    EXPECT_EQ(t.e.viewCursor, ViewCursor::Eraser) << "the cursor does not change";

    ChooseErase(t.e);
    t.dialogs.colours = {std::nullopt};
    cmdMore_MouseDown(t.e, mouse::Right);
    EXPECT_EQ(t.e.colours.PicMseColorR, White) << "Cancel changes nothing";
    // Only a colour actually chosen leaves the eraser; a cancelled chooser keeps the tool.
    EXPECT_TRUE(t.e.tools.EraseTool);
}

TEST(Colours, TransparentSwatchSetsEitherButton) {
    StartedEditor t;
    picTransparent_MouseDown(t.e.colours, t.e.host, mouse::Right);
    EXPECT_EQ(t.e.colours.PicMseColorR, TransparentColor);
    picTransparent_MouseDown(t.e.colours, t.e.host, mouse::Left);
    EXPECT_EQ(t.e.colours.PicMseColor, TransparentColor);
}

TEST(PixelPick, WaitsForAClickInTheViewAndDeliversAnyColour) {
    StartedEditor t;
    t.e.surfaces.picReal.PSet(3, 4, Black);
    ChooseDraw(t.e); // repaint from the image
    int waits = 0;
    // Must be set before the request, which runs it each time it waits. The first call returns
    // without a click in the view, so the request has to wait again; the second call supplies the
    // pixel.
    t.host.onWait = [&] {
        ++waits;
        if (waits == 1) {
            // While the pick is pending, the palette, the chooser and Pick
            // Color refuse with a message.
            picBasic_MouseDown(t.e, mouse::Left, 5, 5);
            cmdMore_MouseDown(t.e, mouse::Left);
            ChoosePickColor(t.e);
            return;
        }
        click(t.e, cell(3, 4));
    };
    const auto picked = RequestPixelPick(t.e);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, Black);
    EXPECT_EQ(waits, 2);
    EXPECT_FALSE(t.e.pick.PixelPickPending);
    // The colour is handed over by the return value, and no pending state may linger for a later
    // pick.
    EXPECT_FALSE(t.e.pick.PickedColor.has_value());
    ASSERT_EQ(t.dialogs.shown.size(), 3u);
    for (const Message& m : t.dialogs.shown)
        EXPECT_EQ(m, (Message{"Click on pixel in Expanded View", "Pixelkiln", Buttons::Ok}));
    // An accepted click at (5, 5) would have left RGB(255, 128, 128) here.
    EXPECT_EQ(t.e.colours.PicMseColor, Black) << "the palette refused";
    EXPECT_FALSE(t.e.tools.PickColorTool);
    EXPECT_EQ(t.e.history.undoSize(), 1u) << "the pick draws nothing";
}

} // namespace

// The zoomed view and the tools over an edit image of another side than 32:
// the view is 10 N + 1 units a side, and every clamp, clip and read-out ends
// at the image's own last cell rather than at the 32nd.
#include "app/hot_spot_commands.h"
#include "app/lifecycle.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"
#include "selection/clipboard_commands.h"
#include "selection/marquee.h"
#include "selection/paste.h"
#include "selection/selection_fixture.h"
#include "tools/tools_fixture.h"

#include <string>

namespace {

// Every pixel its own colour, none TransparentColor.
Bitmap patternOfSide(int side) {
    Bitmap b(side, side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            b.at(c, r) = RGB(c % 256, r % 256, 100);
    return b;
}

// Makes the edit image `b` (square, of any side) and repaints the view.
void showImage(Editor& e, const Bitmap& b) {
    e.surfaces.picReal = Surface(b.width(), b.height(), TransparentColor);
    e.surfaces.picReal.setPicture(b);
    PaintDown(e);
}

class AnySide : public ToolsTest, public ::testing::WithParamInterface<int> {
protected:
    int side() const { return GetParam(); }
    ScriptedDialogs& dialogs() { return started.dialogs; }
    void SetUp() override {
        ToolsTest::SetUp();
        showImage(e, Bitmap(side(), side(), TransparentColor));
    }
    // The centre of the last cell, and a point on the last grid line.
    double lastCentre() const { return 10.0 * side() - 5.0; }
    double lastLine() const { return 10.0 * side() + 0.4; }
};

TEST_P(AnySide, PaintDownSizesTheViewAndDrawsEveryCellAndGridLine) {
    const int n = side();
    const Bitmap pattern = patternOfSide(n);
    showImage(e, pattern);
    const Surface& v = e.surfaces.picContainer;
    ASSERT_EQ(v.width(), 10 * n + 1);
    ASSERT_EQ(v.height(), 10 * n + 1);
    EXPECT_EQ(view::sizeFor(n), 10 * n + 1);
    // Each cell's 9 x 9 interior shows its pixel; every tenth unit is grid.
    for (int r = 0; r < n; r += (n > 40 ? 7 : 1))
        for (int c = 0; c < n; c += (n > 40 ? 5 : 1)) {
            for (const int d : {1, 5, 9})
                ASSERT_EQ(v.Point(10 * c + d, 10 * r + 10 - d), pattern.at(c, r)) << c << "," << r;
        }
    for (const int d : {1, 9}) // the last cell, whatever the stride above
        EXPECT_EQ(v.Point(10 * n - d, 10 * n - d), pattern.at(n - 1, n - 1));
    for (int g = 0; g <= 10 * n; g += 10) {
        ASSERT_EQ(v.Point(g, 5), GridColor) << "vertical line " << g;
        ASSERT_EQ(v.Point(5, g), GridColor) << "horizontal line " << g;
    }
    EXPECT_EQ(v.Point(10 * n, 10 * n), GridColor);
    EXPECT_EQ(v.Point(10 * n + 1, 5), OutsideColour);
}

TEST_P(AnySide, PencilPaintsTheLastCellAndNothingOnOrBeyondTheLastLine) {
    click(e, {lastCentre(), lastCentre()});
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{side() - 1, side() - 1}}));
    EXPECT_EQ(e.surfaces.picContainer.Point(10 * side() - 1, 10 * side() - 9), Red)
        << "the view's cell is painted while the stroke goes";
    const Bitmap before = image();
    click(e, {lastLine(), lastCentre()});
    click(e, {lastCentre(), 10.0 * side() + 25.0});
    EXPECT_EQ(image(), before);
    // A stroke run out of the view paints up to the last cell only: the move
    // beyond it paints nothing.
    drag(e, mouse::Right, {{5.0, 5.0}, {lastCentre(), 5.0}, {10.0 * side() + 200.0, 5.0}});
    EXPECT_EQ(pixelsOf(image(), Blue), boxPixels(0, 0, side() - 1, 0));
}

TEST_P(AnySide, FillFromTheLastCellCoversTheWholeImage) {
    ChooseFill(e);
    click(e, {lastCentre(), lastCentre()});
    EXPECT_EQ(pixelsOf(image(), Red), boxPixels(0, 0, side() - 1, side() - 1));
}

TEST_P(AnySide, RectanglesReachTheLastPixelAndAreCutOffBeyondIt) {
    if (side() < 3)
        GTEST_SKIP() << "too small for a hollow rectangle";
    const int last = side() - 1;
    ChooseRect(e);
    drag(e, mouse::Left, cell(1, 1), {lastCentre(), lastCentre()});
    EXPECT_EQ(pixelsOf(image(), Red),
              without(boxPixels(1, 1, last, last), boxPixels(2, 2, last - 1, last - 1)));
    // Released beyond the corner: the far sides lie off the image.
    showImage(e, Bitmap(side(), side(), TransparentColor));
    ChooseRect(e);
    drag(e, mouse::Left, cell(1, 1), {lastLine() + 300.0, lastLine() + 300.0});
    EXPECT_EQ(pixelsOf(image(), Red), united(boxPixels(1, 1, last, 1), boxPixels(1, 1, 1, last)));
}

TEST_P(AnySide, ReadOutsAtTheLastCellNameItAndItsColour) {
    showImage(e, patternOfSide(side()));
    move(e, {lastCentre() + 4.5, lastCentre() - 4.0}, 0);
    const std::string n = std::to_string(side());
    EXPECT_EQ(e.readOuts.TextX, n);
    EXPECT_EQ(e.readOuts.TextY, n);
    const Colour last = patternOfSide(side()).at(side() - 1, side() - 1);
    EXPECT_EQ(e.readOuts.TextR, std::to_string(redOf(last)));
    EXPECT_EQ(e.readOuts.TextG, std::to_string(greenOf(last)));
    EXPECT_EQ(e.readOuts.TextB, std::to_string(blueOf(last)));
}

TEST_P(AnySide, SelectAllAndAMarqueeRunOutOfTheViewEndOnTheLastGridLine) {
    showImage(e, patternOfSide(side()));
    selectWholeImage(e);
    EXPECT_EQ(e.selection.SelLeft, 0);
    EXPECT_EQ(e.selection.SelTop, 0);
    EXPECT_EQ(e.selection.SelRight, side() - 1);
    EXPECT_EQ(e.selection.SelBottom, side() - 1);
    EXPECT_EQ(e.overlays.picMove.width, 10 * side());

    ChooseSelectArea(e);
    drag(e, mouse::Left, {5.0, 5.0}, {lastLine() + 500.0, lastLine() + 500.0});
    EXPECT_EQ(e.selection.MarqueeMovingX, 10 * side());
    EXPECT_EQ(e.selection.MarqueeMovingY, 10 * side());
    EXPECT_EQ(e.selection.SelRight, side() - 1);
    EXPECT_EQ(e.selection.SelBottom, side() - 1);
}

TEST_P(AnySide, TheHotSpotPickedOnTheLastGridLineIsTheLastPixel) {
    for (const double at : {lastCentre(), lastLine()}) {
        dialogs().answers.push_back(Answer::Ok);
        started.host.onWait = [&] { click(e, {at, at}); };
        mnuHotSpot_Click(e);
        EXPECT_EQ(e.document.CursorHotSpot, (HotSpot{side() - 1, side() - 1})) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, AnySide, ::testing::Values(1, 16, 48, 256),
                         [](const auto& p) { return "side" + std::to_string(p.param); });

// The image expected after stamping `pic` with its top-left at (col, row):
// every pixel but TransparentColor replaces the one under it; pixels outside
// the image are lost.
Bitmap stamped(Bitmap image, const Bitmap& pic, int col, int row) {
    for (int r = 0; r < pic.height(); ++r)
        for (int c = 0; c < pic.width(); ++c)
            if (pic.at(c, r) != TransparentColor)
                image.set(col + c, row + r, pic.at(c, r));
    return image;
}

// A floating picture over a 48 x 48 image: nudges stop at its own last cell,
// a drag carries the picture there, and the drop keeps what lies over the
// image.
class AnySidePaste : public SelectionTest {
protected:
    static constexpr int N = 48;
    const Bitmap pattern = patternOfSide(N);
    const Bitmap pic = patternOfSide(5); // 5 x 5, no transparent pixel

    void SetUp() override {
        showImage(e, pattern);
        ChooseSelectArea(e);
        s.clipboard.content = pic;
        PasteFromClipboard(e);
    }
};

TEST_F(AnySidePaste, NudgesStopWithOnePixelOverTheLastCell) {
    for (int i = 0; i < 6; ++i)
        nudgePaste(e, 10, 10);
    nudgePaste(e, 1, 1);
    // The part over the view is drawn, ten units a pixel over the grid lines
    // too, up to the view's last unit 480 and no further.
    EXPECT_EQ(e.surfaces.picContainer.Point(475, 475), pic.at(0, 0));
    EXPECT_EQ(e.surfaces.picContainer.Point(480, 475), pic.at(1, 0));
    EXPECT_EQ(e.surfaces.picContainer.width(), 481);
    click(e, {150, 150});
    EXPECT_EQ(image(), stamped(pattern, pic, N - 1, N - 1));
}

TEST_F(AnySidePaste, ADragPastTheOldLimitDropsAtThePointersCell) {
    drag(e, mouse::Left, {{5, 5}, cell(45, 46)});
    EXPECT_EQ(image(), stamped(pattern, pic, 45, 46));
    EXPECT_EQ(image().width(), N);
}

} // namespace

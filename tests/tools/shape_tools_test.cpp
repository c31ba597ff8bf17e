// Line, rectangle and ellipse: previews that follow the pointer over the view
// without touching its pixels, and figures committed in image pixels.
#include "tools/selectors.h"
#include "tools/tools_fixture.h"

#include <optional>
#include <ostream>

namespace {

// Both ends are included; a start greater than the end gives an empty set.
Pixels diagonal(int from, int to) {
    Pixels out;
    for (int i = from; i <= to; ++i)
        out.emplace(i, i);
    return out;
}

// The two points are in view units, ten to a pixel, and the expected set is in image pixels.
struct LineCase {
    const char* name;
    ViewPoint from, to;
    Pixels expected;
};

// GoogleTest prints a failing parameter with this operator, so the message shows the case's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << c.name;
}

// The points are rounded to whole view units before they are divided by ten with the fraction
// dropped. So 9.7 becomes 10 and pixel 1, and 59.6 becomes 60 and pixel 6, while 47 stays 47 and
// gives pixel 4, not 5. Ends outside the view are kept where they are and the line is cut at the
// image border.
const LineCase LineCases[] = {
    {"same_cell_paints_one_pixel", cell(4, 4), {47.0, 43.0}, {{4, 4}}},
    {"full_diagonal", cell(0, 0), cell(31, 31), diagonal(0, 31)},
    {"both_end_pixels", cell(2, 5), cell(8, 5), boxPixels(2, 5, 8, 5)},
    {"backwards", cell(8, 5), cell(2, 5), boxPixels(2, 5, 8, 5)},
    {"ends_rounded_not_floored", {9.7, 9.7}, {9.7, 59.6}, boxPixels(1, 1, 1, 6)},
    {"released_beyond_right_edge", cell(20, 5), {500.0, 55.0}, boxPixels(20, 5, 31, 5)},
    {"released_left_of_view", cell(20, 5), {-30.0, 55.0}, boxPixels(0, 5, 20, 5)},
};

// The fixture already derives from a GoogleTest class, so the parameter comes in through the
// interface class alone.
class LineCommit : public ToolsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineCommit, PaintsFromAnchorPixelToEndPixelInclusive) {
    ChooseLine(e);
    drag(e, mouse::Left, GetParam().from, GetParam().to);
    EXPECT_EQ(pixelsOf(image(), Red), GetParam().expected);
    EXPECT_EQ(historySize(), 2u);
    EXPECT_TRUE(e.document.ImageModified);
    // The drag state and the preview must both be cleared by the commit, or a later move would go
    // on drawing a line.
    EXPECT_FALSE(e.gesture.FigureDragging);
    EXPECT_FALSE(e.overlays.Line2.visible);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineCommit, ::testing::ValuesIn(LineCases),
                         [](const auto& p) { return std::string(p.param.name); });

using Shapes = ToolsTest;

TEST_F(Shapes, LinePreviewFollowsThePointerUnsnappedAndLeavesTheViewAlone) {
    ChooseLine(e);
    // A copy of the view's pixels from before the drag; the preview is a separate overlay and must
    // not alter it.
    const Bitmap view = e.surfaces.picContainer.image();
    // Quarters and halves are exact in binary, so the coordinates can be compared for equality
    // below.
    press(e, {25.25, 35.75}, mouse::Right);
    move(e, {100.5, 70.25}, mouse::Right);
    EXPECT_TRUE(e.overlays.Line2.visible);
    EXPECT_EQ(e.overlays.Line2.x1, 25.25);
    EXPECT_EQ(e.overlays.Line2.y1, 35.75);
    EXPECT_EQ(e.overlays.Line2.x2, 100.5);
    EXPECT_EQ(e.overlays.Line2.y2, 70.25);
    EXPECT_EQ(e.overlays.Line2.color, Blue);
    // Ten view units is the width of one image pixel, so the preview is as thick as the line it
    // stands for.
    EXPECT_EQ(e.overlays.Line2.width, 10);
    EXPECT_EQ(e.surfaces.picContainer.image(), view);
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));

    release(e, {100.5, 70.25}, mouse::Right);
    EXPECT_FALSE(e.overlays.Line2.visible);
    // The end point (100.5, 70.25) falls in pixel (10, 7), whose cell in the view contains the
    // point (105, 75) checked next.
    EXPECT_EQ(image().at(10, 7), Blue);
    EXPECT_EQ(e.surfaces.picContainer.Point(105, 75), Blue) << "the view is repainted";
}

// A rectangle from cell (2, 3) to cell (5, 7), dragged each of four ways.
struct RectDrag {
    const char* name;
    ViewPoint from, to;
};

std::ostream& operator<<(std::ostream& os, const RectDrag& c) {
    return os << c.name;
}

// The last case gives the same box from fractions: 19.5 and 74.6 round to 20 and 75, pixel (2, 7),
// and 54.9 and 30.2 round to 55 and 30, pixel (5, 3).
const RectDrag RectDrags[] = {
    {"down_right", cell(2, 3), cell(5, 7)},
    {"up_left", cell(5, 7), cell(2, 3)},
    {"down_left", cell(5, 3), cell(2, 7)},
    {"up_right_unrounded", {19.5, 74.6}, {54.9, 30.2}},
};

class RectCommit : public ToolsTest,
                   public ::testing::WithParamInterface<std::tuple<bool, RectDrag>> {};

TEST_P(RectCommit, CoversBothCornerPixelsWhicheverWayItIsDragged) {
    const auto& [filled, d] = GetParam();
    filled ? ChooseFilledRect(e) : ChooseRect(e);
    drag(e, mouse::Left, d.from, d.to);
    const Pixels box = boxPixels(2, 3, 5, 7);
    // The box is 4 by 5 pixels and its inside, (3, 4) to (4, 6), is 2 by 3. The outline is
    // therefore 20 - 6 = 14 pixels and the filled figure all 20.
    EXPECT_EQ(pixelsOf(image(), Red), filled ? box : without(box, boxPixels(3, 4, 4, 6)));
    EXPECT_EQ(historySize(), 2u);
    EXPECT_FALSE(e.overlays.Shape1.visible);
    EXPECT_FALSE(e.gesture.FigureDragging);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, RectCommit,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(RectDrags)),
                         [](const auto& p) {
                             // Each drag runs once filled and once as an outline, so the prefix is
                             // needed to keep the test names unique.
                             return std::string(std::get<0>(p.param) ? "filled_" : "outline_") +
                                    std::get<1>(p.param).name;
                         });

TEST_F(Shapes, RectangleReleasedOutsideTheViewIsClippedToTheImage) {
    ChooseRect(e);
    drag(e, mouse::Left, cell(28, 28), {400.0, 400.0});
    // Only the top and left sides fall inside the image. The far corner is clipped and not pulled
    // back to the border, which would have drawn a right side in column 31 and a bottom in row 31.
    EXPECT_EQ(pixelsOf(image(), Red), united(boxPixels(28, 28, 31, 28), boxPixels(28, 28, 28, 31)));

    ChooseFilledRect(e);
    // The far corner lies at negative pixels, so what remains of the filled box is rows and
    // columns 0 and 1.
    drag(e, mouse::Right, cell(1, 1), {-60.0, -60.0});
    EXPECT_EQ(pixelsOf(image(), Blue), boxPixels(0, 0, 1, 1));
}

TEST_F(Shapes, RectanglePreviewSpansAnchorAndPointerWhicheverWay) {
    ChooseFilledRect(e);
    EXPECT_EQ(e.overlays.Shape1.form, ShapeForm::Rectangle);
    EXPECT_EQ(e.overlays.Shape1.fillStyle, FillStyle::Solid);
    const Bitmap view = e.surfaces.picContainer.image();
    // The anchor stays at (55.5, 75.5) for both moves. Up and to the left the pointer supplies
    // left and top, and the size is 55.5 - 22 = 33.5 by 75.5 - 31 = 44.5; down and to the right
    // the anchor supplies them.
    press(e, {55.5, 75.5});
    move(e, {22.0, 31.0});
    EXPECT_TRUE(e.overlays.Shape1.visible);
    EXPECT_EQ(e.overlays.Shape1.left, 22.0);
    EXPECT_EQ(e.overlays.Shape1.top, 31.0);
    EXPECT_EQ(e.overlays.Shape1.width, 33.5);
    EXPECT_EQ(e.overlays.Shape1.height, 44.5);
    EXPECT_EQ(e.overlays.Shape1.borderColor, Red);
    EXPECT_EQ(e.overlays.Shape1.fillColor, Red);
    // The button mask is read anew at each move, so the border changes to the right colour in the
    // middle of the drag.
    move(e, {80.0, 90.0}, mouse::Middle);
    EXPECT_EQ(e.overlays.Shape1.left, 55.5);
    EXPECT_EQ(e.overlays.Shape1.top, 75.5);
    EXPECT_EQ(e.overlays.Shape1.borderColor, Blue);
    EXPECT_EQ(e.surfaces.picContainer.image(), view);
}

TEST_F(Shapes, ReleaseWithoutADragDrawsNothingRecordsNothingButRepaints) {
    // A Pick Color press consumes the press; its release reaches the shape tool
    // with no drag in progress.
    struct ShapeTool {
        void (*choose)(Editor&);
        // Tells which of the two overlays this tool must hide.
        bool line;
    };
    // All five tools run on one editor, so the history size of 1 also shows that no earlier round
    // recorded anything.
    for (const ShapeTool tool : {ShapeTool{ChooseLine, true},
                                 {ChooseRect, false},
                                 {ChooseFilledRect, false},
                                 {ChooseCircle, false},
                                 {ChooseFilledCircle, false}}) {
        tool.choose(e);
        // Cleared in each round; otherwise the flag left by the round before would satisfy the
        // check below.
        e.document.ImageModified = false;
        // Set by hand so that the release has something to hide.
        e.overlays.Shape1.visible = e.overlays.Line2.visible = true;
        // It has to come after the shape tool is chosen, because choosing a tool disarms Pick
        // Color.
        ChoosePickColor(e);
        const int redraws = host.redraws;
        click(e, cell(3, 3));
        EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
        EXPECT_EQ(historySize(), 1u);
        EXPECT_TRUE(e.document.ImageModified);
        EXPECT_FALSE(tool.line ? e.overlays.Line2.visible : e.overlays.Shape1.visible);
        EXPECT_GT(host.redraws, redraws);
    }
}

// An ellipse dragged from (104.75, 105.25), which is image pixel (10, 10):
// the pointer's offset is the full width and height of the preview.
constexpr ViewPoint EllipseAnchor{104.75, 105.25};

// The offsets are in view units and the radii in image pixels.
struct EllipseCase {
    const char* name;
    double dx, dy;
    std::optional<double> rx; // none: the commit fails and draws nothing
    double ry;
};

std::ostream& operator<<(std::ostream& os, const EllipseCase& c) {
    return os << c.name;
}

// Each offset loses its sign, is rounded, divided by ten with the fraction dropped, and halved: 30
// gives 3 and a radius of 1.5. A width of 9 or 9.4 gives 0 and the commit fails, while 9.5 rounds
// to 10 and gives 0.5. A height of 3 also gives 0, but that is allowed and draws a flat figure.
const EllipseCase EllipseCases[] = {
    {"sixty_by_forty", 60, 40, 3.0, 2.0},
    {"sixty_by_forty_up_left", -60, -40, 3.0, 2.0},
    {"tall_keeps_both_radii", 40, 80, 2.0, 4.0},
    {"odd_width_half_radius", 30, 50, 1.5, 2.5},
    {"nine_wide_fails", 9, 40, std::nullopt, 0},
    {"nine_point_four_wide_fails", -9.4, 40, std::nullopt, 0},
    {"nine_point_five_wide_rounds_up", 9.5, 40, 0.5, 2.0},
    {"nine_point_six_wide", 9.6, 40, 0.5, 2.0},
    {"zero_height", 40, 3, 2.0, 0.0},
};

class EllipseCommit : public ToolsTest,
                      public ::testing::WithParamInterface<std::tuple<bool, EllipseCase>> {};

TEST_P(EllipseCommit, IsTheSurfaceEllipseCentredOnTheAnchorPixel) {
    const auto& [filled, c] = GetParam();
    filled ? ChooseFilledCircle(e) : ChooseCircle(e);
    const ViewPoint to{EllipseAnchor.first + c.dx, EllipseAnchor.second + c.dy};
    press(e, EllipseAnchor, mouse::Right);
    move(e, to, mouse::Right);
    EXPECT_TRUE(e.overlays.Shape1.visible);
    EXPECT_EQ(e.overlays.Shape1.form, ShapeForm::Oval);
    // Read after the move, so that just the release is measured.
    const int redraws = host.redraws;
    release(e, to, mouse::Right);

    EXPECT_FALSE(e.overlays.Shape1.visible);
    EXPECT_FALSE(e.gesture.FigureDragging);
    EXPECT_TRUE(e.document.ImageModified);
    // A failed commit still hides the preview, ends the drag and marks the image as modified, as
    // checked above; only the pixels, the history and the repaint are left out.
    if (!c.rx) {
        EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
        EXPECT_EQ(historySize(), 1u);
        EXPECT_EQ(host.redraws, redraws) << "the trap ends the release without a repaint";
        return;
    }
    // The expected picture is drawn by the same Surface routine, so the test checks centre, radii,
    // fill and colour, and not how an ellipse is rasterised.
    Surface expected(32, 32, TransparentColor);
    expected.fillStyle = filled ? FillStyle::Solid : FillStyle::Hollow;
    expected.FillColor = Blue;
    expected.Ellipse(10, 10, *c.rx, c.ry, Blue);
    EXPECT_EQ(image(), expected.image());
    EXPECT_EQ(historySize(), 2u);
    EXPECT_GT(host.redraws, redraws);
}

INSTANTIATE_TEST_SUITE_P(Ellipses, EllipseCommit,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(EllipseCases)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param) ? "filled_" : "outline_") +
                                    std::get<1>(p.param).name;
                         });

TEST_F(Shapes, EllipsePreviewIsCentredOnThePressPoint) {
    ChooseCircle(e);
    press(e, {100.0, 100.0});
    move(e, {70.0, 140.0});
    EXPECT_EQ(e.overlays.Shape1.width, 30.0);
    EXPECT_EQ(e.overlays.Shape1.height, 40.0);
    // The offset is 30 by 40 and the preview is centred on (100, 100), so left is 100 - 15 = 85
    // and top is 100 - 20 = 80. The pointer itself ends up outside the figure.
    EXPECT_EQ(e.overlays.Shape1.left, 85.0);
    EXPECT_EQ(e.overlays.Shape1.top, 80.0);
    EXPECT_EQ(e.overlays.Shape1.fillStyle, FillStyle::Hollow);
}

TEST_F(Shapes, EllipseSizeComesFromTheLastPreviewNotTheRelease) {
    ChooseFilledCircle(e);
    press(e, cell(10, 10));
    move(e, {165.0, 145.0});
    // Far from the last move on purpose: had the release set the size, the radii would not be 3
    // and 2.
    release(e, {500.0, -40.0});
    Surface expected(32, 32, TransparentColor);
    expected.fillStyle = FillStyle::Solid;
    expected.FillColor = Red;
    expected.Ellipse(10, 10, 3, 2, Red);
    EXPECT_EQ(image(), expected.image());

    // A press and release with no move in between reuses that size.
    click(e, cell(20, 20));
    // Drawn on top of the first ellipse, as the image holds both by now. Only the centre is new.
    expected.Ellipse(20, 20, 3, 2, Red);
    EXPECT_EQ(image(), expected.image());
    EXPECT_EQ(historySize(), 3u);
}

TEST_F(Shapes, EllipseWithNoPreviewYetFailsSilently) {
    ChooseCircle(e);
    // No move has given the preview a size, so the commit fails like the too narrow ellipses, and
    // no message is shown.
    click(e, cell(10, 10));
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
    EXPECT_EQ(historySize(), 1u);
    EXPECT_TRUE(started.dialogs.shown.empty());
    // The failed gesture leaves nothing behind: the next drag works.
    drag(e, mouse::Left, cell(10, 10), {125.0, 125.0});
    EXPECT_EQ(historySize(), 2u);
}

TEST_F(Shapes, FillAreaChosenMidDragShowsNoPreviewAndCommitsNothing) {
    ChooseLine(e);
    press(e, cell(1, 1));
    // The release now belongs to Fill Area, which acts on the press alone. So neither a line nor a
    // fill may appear.
    ChooseFill(e); // its shortcut, with the button still held
    move(e, cell(5, 5));
    EXPECT_FALSE(e.overlays.Line2.visible);
    release(e, cell(5, 5));
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
    EXPECT_EQ(historySize(), 1u);
}

TEST_F(Shapes, PreviewTakesTheMoveButtonsAndCommitTheReleasedButton) {
    ChooseFilledRect(e);
    press(e, cell(1, 1), mouse::Left);
    move(e, cell(3, 3), mouse::Left);
    EXPECT_EQ(e.overlays.Shape1.borderColor, Red);
    // Two buttons held are not the left button alone, so the preview turns to the right colour.
    move(e, cell(4, 4), mouse::Left | mouse::Right);
    EXPECT_EQ(e.overlays.Shape1.borderColor, Blue);
    // The commit looks at the button passed with the release and not at the one that began the
    // drag.
    release(e, cell(4, 4), mouse::Right);
    EXPECT_EQ(pixelsOf(image(), Blue), boxPixels(1, 1, 4, 4));
}

} // namespace

/*
 * Checks a pasted picture from the moment it floats over the view until it is dropped or
 * discarded. Pasting marks the document modified and draws the picture on the view, but the image
 * and the history stay untouched until the drop stamps it. Between the two, the picture can be
 * moved by a drag or by keyboard nudges, and choosing a tool throws it away. Tables of drags,
 * nudges and discards share one fixture, and the expected image is computed by a small stamping
 * helper. One picture pixel covers a cell of 10 by 10 view units.
 */
#include "app/edit_menu.h"
#include "app/lifecycle.h"
#include "selection/clipboard_commands.h"
#include "selection/marquee.h"
#include "selection/paste.h"
#include "selection/selection_fixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

// The image expected after stamping `pic` with its top-left at (col, row):
// every pixel but TransparentColor replaces the one under it; pixels outside
// the image are lost.
Bitmap stamped(Bitmap image, const Bitmap& pic, int col, int row) {
    // The target position may be negative. Stamped at (-1, -1), source pixel (1, 1) lands on (0,
    // 0), while row 0 and column 0 of the source fall outside. The image is a by-value copy, so
    // the caller's bitmap is not changed.
    for (int r = 0; r < pic.height(); ++r)
        for (int c = 0; c < pic.width(); ++c)
            if (pic.at(c, r) != TransparentColor)
                image.set(col + c, row + r, pic.at(c, r));
    return image;
}

// Every view pixel of cell (c, r), grid lines on its top and left included,
// has colour `expected`.
::testing::AssertionResult wholeCellIs(const Editor& e, int c, int r, Colour expected) {
    // Cell (1, 0) means x from 10 to 19 and y from 0 to 9. The check stops at the first wrong
    // point and reports its place and colour, which a plain bitmap comparison would not show.
    for (int y = 10 * r; y < 10 * r + 10; ++y)
        for (int x = 10 * c; x < 10 * c + 10; ++x)
            if (e.surfaces.picContainer.Point(x, y) != expected)
                return ::testing::AssertionFailure() << "view (" << x << ", " << y << ") is "
                                                     << e.surfaces.picContainer.Point(x, y);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cellShowsView(const Editor& e, const Bitmap& view, int c, int r) {
    // Compares against a copy of the view taken earlier, so it tells whether a cell is still, or
    // again, what it was then.
    for (int y = 10 * r; y < 10 * r + 10; ++y)
        for (int x = 10 * c; x < 10 * c + 10; ++x)
            if (e.surfaces.picContainer.Point(x, y) != view.get(x, y))
                return ::testing::AssertionFailure() << "view (" << x << ", " << y << ") changed";
    return ::testing::AssertionSuccess();
}

// The shared picture is 3 wide and 2 high and has a transparent pixel in both rows, so a test can
// tell a pixel that was skipped from one that was drawn.
class PasteTest : public SelectionTest {
protected:
    // Red, transparent, black over white, blue, transparent.
    const Bitmap pic = picture({{Red, TransparentColor, Black}, {White, Blue, TransparentColor}});

    // Replaces whatever the clipboard held and then goes through the normal paste call.
    void paste(const Bitmap& p) {
        s.clipboard.content = p;
        PasteFromClipboard(e);
    }
};

TEST_F(PasteTest, PictureFloatsOverTheTopLeftCellsAndTheImageWaits) {
    const Bitmap view = e.surfaces.picContainer.image();
    paste(pic);

    EXPECT_TRUE(e.paste.PasteFloating);
    EXPECT_FALSE(e.paste.PasteDragging);
    // The document counts as modified from the paste on, even though the image below is still the
    // original and no state has been recorded.
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(image(), patternImage());
    EXPECT_EQ(historySize(), 1u);

    // The marquee frames the picture from (0, 0); picMove only lends its size.
    EXPECT_TRUE(e.overlays.shRect.visible);
    EXPECT_EQ(e.overlays.shRect.left, 0);
    EXPECT_EQ(e.overlays.shRect.top, 0);
    // Ten units per pixel plus 4: 3 columns give 34 and 2 rows give 24. picMove below has the bare
    // size, 30 by 20.
    EXPECT_EQ(e.overlays.shRect.width, 34);
    EXPECT_EQ(e.overlays.shRect.height, 24);
    EXPECT_FALSE(e.overlays.picMove.visible);
    EXPECT_EQ(e.overlays.picMove.width, 30);
    EXPECT_EQ(e.overlays.picMove.height, 20);
    EXPECT_TRUE(e.overlays.picMove.picture.empty()) << "only its size";
    EXPECT_TRUE(e.selection.timerRunning);

    // One whole cell per pasted pixel; transparent pixels show the view.
    EXPECT_TRUE(wholeCellIs(e, 0, 0, Red));
    // The transparent pixel at (1, 0) lets the view's own cell show through, grid lines included.
    EXPECT_TRUE(cellShowsView(e, view, 1, 0));
    EXPECT_TRUE(wholeCellIs(e, 2, 0, Black));
    EXPECT_TRUE(wholeCellIs(e, 0, 1, White));
    EXPECT_TRUE(wholeCellIs(e, 1, 1, Blue));
    EXPECT_TRUE(cellShowsView(e, view, 2, 1));
    // Column 3 is the first one beyond the picture and must not be drawn over.
    EXPECT_TRUE(cellShowsView(e, view, 3, 0));
    // The floating picture exists in the view's current pixels but not in its baked picture. That
    // keeps a clean copy from which the cells can be restored when the picture moves or goes.
    EXPECT_EQ(e.surfaces.picContainer.picture(), view) << "drawn without baking";
}

TEST_F(PasteTest, CopyPasteAndAClickStampAtTheTopLeft) {
    select(4, 7, 6, 8);
    mnuPopCopy_Click(e);
    PasteFromClipboard(e);
    // A click without a move drops the picture where it is. The click's own position, far from the
    // picture, does not matter.
    click(e, cell(20, 20));

    EXPECT_EQ(image(), stamped(patternImage(), block(patternImage(), 4, 7, 3, 2), 0, 0));
    // One state from the start, one from Copy and one from the drop.
    EXPECT_EQ(historySize(), 3u) << "Copy and the drop each record a state";
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_FALSE(e.paste.PasteDragging);
    EXPECT_TRUE(e.paste.picCB.empty());
    EXPECT_TRUE(e.selection.MarqueeReady);
    EXPECT_FALSE(e.overlays.shRect.visible);
    // The point (5, 5) lies inside cell (0, 0), which now shows the copied block's first pixel,
    // taken from (4, 7).
    EXPECT_EQ(e.surfaces.picContainer.Point(5, 5), patternColour(4, 7)) << "the view is repainted";

    // A single step takes back the drop. The state under it is the one that Copy recorded, which
    // equals the pattern.
    UndoStep(e);
    EXPECT_EQ(image(), patternImage());
}

// The press fixes where the picture is gripped, the moves carry it, and col and row name the cell
// of its top-left pixel, which may be outside the image.
struct DropCase {
    std::string name;
    ViewPoint pressAt;
    std::vector<ViewPoint> moves;
    ViewPoint releaseAt;
    int col, row; // where the picture's top-left lands
};
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class PasteDrop : public PasteTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PasteDrop, StampsThePictureWhereTheMarqueeWasLastMoved) {
    const DropCase& c = GetParam();
    paste(pic);
    press(e, c.pressAt);
    for (const ViewPoint& p : c.moves)
        move(e, p);
    release(e, c.releaseAt);

    EXPECT_EQ(image(), stamped(patternImage(), pic, c.col, c.row));
    EXPECT_EQ(historySize(), 2u);
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_TRUE(e.selection.MarqueeReady);
}

// The press at 5 grips the marquee 5 units from its left, so a move to 30 puts that left at 25.
// The drop adds 2 before dividing by 10: 25 gives 27 and column 2, 28 gives 30 and column 3. The
// marquee moves when the pointer reaches another cell, so going on from 30 to 33.9, both in cell
// 3, leaves it at 25. Division cuts toward zero: a left of -20 gives -18 and column -1.
const DropCase dropCases[] = {
    {"NoMoveStaysAtTheTopLeft", {150, 150}, {}, {150, 150}, 0, 0},
    {"MarqueeLeftAt25GoesToColumn2", {5, 5}, {{30, 5}}, {30, 5}, 2, 0},
    {"MarqueeLeftAt28GoesToColumn3", {2, 2}, {{30, 2}}, {30, 2}, 3, 0},
    // The grab offset is rounded, an exact half to even: 27.4 + 2 and
    // 28 + 2 decide between columns 2 and 3.
    {"GrabOffsetIsRounded", {2.6, 5}, {{30, 5}}, {30, 5}, 2, 0},
    {"GrabOffsetHalfRoundsToEven", {2.5, 5}, {{30, 5}}, {30, 5}, 3, 0},
    {"MovesWithinACellAfterTheLastChangeDoNotShift", {5, 5}, {{30, 5}, {33.9, 7}}, {33.9, 7}, 2, 0},
    {"DownAndRight", {5, 5}, {cell(3, 3), cell(7, 9)}, cell(7, 9), 7, 9},
    {"ReleasePositionPlaysNoPart", {5, 5}, {cell(7, 9)}, {300, 12}, 7, 9},
    {"PressOutsideThePictureStillDrags", {200, 150}, {{230, 150}}, {230, 150}, 3, 0},
    {"OffTheTopLeftLosesTheOutsidePart", {25, 25}, {{5, 5}}, {5, 5}, -1, -1},
    {"OffTheBottomRightLosesTheOutsidePart", {5, 5}, {{305, 315}}, {305, 315}, 30, 31},
    {"BackToTheTopLeft", {5, 5}, {cell(9, 9), {5.2, 5.2}}, {5.2, 5.2}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Drops, PasteDrop, ::testing::ValuesIn(dropCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(PasteTest, DragMovesByWholeCellsAndHidesTheMarquee) {
    // Taken before the paste, so it shows what must reappear in the cells that the picture leaves.
    const Bitmap view = e.surfaces.picContainer.image();
    paste(picture({{Red}}));
    press(e, {5, 5});
    // 8.9 and 9.4 both round to 9, which is still cell 0, so neither the picture nor the marquee
    // reacts.
    move(e, {8.9, 9.4}); // the same cell by the rounding rule
    EXPECT_TRUE(e.overlays.shRect.visible);
    EXPECT_TRUE(e.selection.timerRunning);
    EXPECT_TRUE(wholeCellIs(e, 0, 0, Red));

    move(e, {16, 5}); // next cell: the marquee's left becomes 11
    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_FALSE(e.selection.timerRunning);
    EXPECT_TRUE(cellShowsView(e, view, 0, 0)) << "the old place is restored";
    EXPECT_TRUE(wholeCellIs(e, 1, 0, Red));

    // The marquee's top becomes 26 - 5 = 21, and 21 + 2 = 23 falls in row 2. The column stays 1.
    move(e, {16, 26}); // down two cells; hidden for the rest of the drag
    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_TRUE(cellShowsView(e, view, 1, 0));
    EXPECT_TRUE(wholeCellIs(e, 1, 2, Red));
    EXPECT_EQ(image(), patternImage()) << "nothing reaches the image before the drop";
}

TEST_F(PasteTest, LargerThanTheImageIsCutOffAtRightAndBottom) {
    // Wider and higher than the 32 by 32 image. Its pixels have distinct colours, so a shift by
    // even one cell would fail the comparisons.
    Bitmap big(40, 36);
    for (int r = 0; r < 36; ++r)
        for (int c = 0; c < 40; ++c)
            big.at(c, r) = RGB(c, r, 7);
    paste(big);
    // The marquee frames the whole picture, not the visible part: 40 * 10 + 4 and 36 * 10 + 4.
    EXPECT_EQ(e.overlays.shRect.width, 404);
    EXPECT_EQ(e.overlays.shRect.height, 364);
    EXPECT_TRUE(wholeCellIs(e, 31, 31, RGB(31, 31, 7)));
    click(e, {100, 100});
    EXPECT_EQ(image(), block(big, 0, 0, 32, 32));
}

// A screen-sized picture: picMove only takes its size, each draw covers only
// the view and the drop only the image, and a discard lets the picture go.
TEST_F(PasteTest, AScreenSizedPictureFloatsDragsDropsAndIsDiscarded) {
    Bitmap big(3840, 2160);
    // Column and row are masked to fit a colour channel. The third channel carries the column's
    // higher bits, so columns 256 apart still differ within a row.
    for (int r = 0; r < big.height(); ++r)
        for (int c = 0; c < big.width(); ++c)
            big.at(c, r) = RGB(c & 0xFF, r & 0xFF, 7 + (c >> 8));
    paste(big);
    // Ten view units for each of the 3840 columns. The overlay takes this size while its own
    // picture stays empty.
    EXPECT_EQ(e.overlays.picMove.width, 38400);
    EXPECT_EQ(e.overlays.picMove.height, 21600);
    EXPECT_TRUE(e.overlays.picMove.picture.empty());
    EXPECT_EQ(e.overlays.shRect.width, 38404);
    EXPECT_EQ(e.overlays.shRect.height, 21604);
    EXPECT_TRUE(wholeCellIs(e, 0, 0, big.at(0, 0)));
    EXPECT_TRUE(wholeCellIs(e, 31, 31, big.at(31, 31)));

    // Grabbed at (300, 300) and moved to (5, 5), the marquee's left and top
    // become -295: the picture's pixel (29, 29) comes to the top-left cell.
    press(e, {300, 300});
    // The drop rule gives -295 + 2 = -293, which divided by 10 and cut toward zero is -29. The
    // first 29 columns and rows therefore lie outside, and cell (31, 31) shows pixel 29 + 31 = 60.
    move(e, {5, 5});
    EXPECT_TRUE(wholeCellIs(e, 0, 0, big.at(29, 29)));
    EXPECT_TRUE(wholeCellIs(e, 31, 31, big.at(60, 60)));
    release(e, {5, 5});
    EXPECT_EQ(image(), block(big, 29, 29, 32, 32));
    EXPECT_TRUE(e.paste.picCB.empty());
    EXPECT_EQ(historySize(), 2u);

    // Pastes again to test the other way out: discarding must release the picture just as the drop
    // did, and the image must keep the earlier drop.
    paste(big);
    ChooseDraw(e);
    EXPECT_TRUE(e.paste.picCB.empty()) << "a discarded picture is let go";
    EXPECT_EQ(image(), block(big, 29, 29, 32, 32));
}

TEST_F(PasteTest, HandCursorOnlyStrictlyInsideTheFloatingPicturesMarquee) {
    move(e, {10, 10});
    EXPECT_EQ(e.viewCursor, ViewCursor::Pencil) << "nothing floats yet";
    paste(pic); // marquee 0..34 by 0..24
    // One point lies beyond the right edge at 34, and the others lie exactly on the left edge and
    // on the bottom edge at 24. A point on an edge does not count as inside.
    for (ViewPoint outside : {ViewPoint{40, 10}, ViewPoint{0, 10}, ViewPoint{10, 24}}) {
        move(e, outside);
        EXPECT_EQ(e.viewCursor, ViewCursor::Pencil) << outside.first << ", " << outside.second;
    }
    // Past the picture's last cells, which end at 30 and 20, but still inside the marquee. The
    // marquee decides, not the drawn pixels.
    move(e, {33.5, 23.5});
    EXPECT_EQ(e.viewCursor, ViewCursor::Hand);
    move(e, {200, 200});
    EXPECT_EQ(e.viewCursor, ViewCursor::Hand) << "kept until the next tool choice";
    ChooseSelectArea(e);
    EXPECT_EQ(e.viewCursor, ViewCursor::Pencil);
}

// A tool choice that makes a floating picture go away without being stamped.
struct Discard {
    std::string name;
    std::function<void(Editor&)> run;
};
void PrintTo(const Discard& c, std::ostream* os) {
    *os << c.name;
}

class PasteDiscard : public PasteTest, public ::testing::WithParamInterface<Discard> {};

// The paste set the modified flag and a discard does not clear it, although the image never
// changed. The history must not gain a state either.
TEST_P(PasteDiscard, LeavesTheImageButKeepsItMarkedModified) {
    // The view before the paste. After the discard the whole view must match it again, including
    // the cells the drag passed over.
    const Bitmap view = e.surfaces.picContainer.image();
    paste(pic);
    press(e, {5, 5});
    move(e, cell(6, 6)); // dragging, too: a tool choice ends the drag
    GetParam().run(e);

    EXPECT_EQ(image(), patternImage());
    EXPECT_EQ(historySize(), 1u);
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_FALSE(e.paste.PasteDragging);
    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_EQ(e.surfaces.picContainer.image(), view);
}

// The last entry chooses Select Area again, which ends a floating paste as well as a selection.
const Discard discards[] = {
    {"Draw", ChooseDraw},
    {"Rectangle", ChooseRect},
    {"CancelSelect", ChooseSelectArea},
};

INSTANTIATE_TEST_SUITE_P(ToolChoices, PasteDiscard, ::testing::ValuesIn(discards),
                         [](const auto& p) { return p.param.name; });

TEST_F(PasteTest, ANewPasteReplacesTheFloatingPicture) {
    paste(pic);
    paste(picture({{Blue}}));
    // One column: 10 + 4. The marquee must shrink to the new picture rather than keep the width of
    // 34.
    EXPECT_EQ(e.overlays.shRect.width, 14);
    EXPECT_TRUE(wholeCellIs(e, 0, 0, Blue));
    // The first picture had drawn Black in this cell. It must show the baked view again, as the
    // new picture does not reach that far.
    EXPECT_TRUE(cellShowsView(e, e.surfaces.picContainer.picture(), 2, 0))
        << "the first picture is gone";
    click(e, {5, 5});
    EXPECT_EQ(image(), stamped(patternImage(), picture({{Blue}}), 0, 0));
}

TEST_F(PasteTest, PasteWithoutAPictureChangesNothing) {
    // An existing selection must survive, so a paste has to find a picture before it drops the
    // selection.
    select(3, 3, 6, 7);
    s.clipboard.content.reset();
    EXPECT_FALSE(editMenuState(e).paste);
    PasteFromClipboard(e);
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_FALSE(e.document.ImageModified);
    EXPECT_TRUE(selectionCompleted(e)) << "the selection stays";
}

// The grid takes the alternative colour when a dropped picture leaves it at
// the view's point (0, 0), keeps it through later repaints, and New brings
// the normal grid back.
TEST_F(PasteTest, AltGridColourAtTheTopLeftCellTurnsTheGridUntilNew) {
    paste(picture({{AltGridColor, Red}}));
    // Drops the picture without moving it, so its first pixel lands in the image's top-left cell.
    click(e, {150, 150});
    EXPECT_EQ(image().at(0, 0), AltGridColor);
    // Samples three separate grid lines: the corner, the left line at row 15 and the closing line
    // below the last row at 320. The frame colour is checked with them because the two change
    // together.
    auto expectGrid = [&](Colour grid, Colour frame, const char* after) {
        EXPECT_EQ(e.surfaces.picContainer.Point(0, 0), grid) << after;
        EXPECT_EQ(e.surfaces.picContainer.Point(0, 155), grid) << after;
        EXPECT_EQ(e.surfaces.picContainer.Point(250, 320), grid) << after;
        EXPECT_EQ(e.surfaces.frameColour, frame) << after;
    };
    expectGrid(AltGridColor, White, "the drop");

    // The steps below repaint the view in different ways, and none of them may fall back to the
    // normal grid.
    ChooseDraw(e);
    expectGrid(AltGridColor, White, "a tool choice");
    drag(e, mouse::Left, cell(9, 9), cell(9, 9));
    expectGrid(AltGridColor, White, "a stroke");
    UndoStep(e);
    expectGrid(AltGridColor, White, "an undo");

    // New asks about the modified image, so the answer has to be queued before the call.
    s.dialogs.answers.push_back(Answer::No); // do not save
    mnuNew_Click(e);
    expectGrid(GridColor, Black, "New");
}

TEST_F(PasteTest, AltGridColourElsewhereOrDiscardedLeavesTheGrid) {
    paste(picture({{AltGridColor}}));
    // While floating, the picture covers the point (0, 0) with the alternative colour. Being drawn
    // there must not be enough to turn the grid. It has to be dropped.
    ChooseDraw(e); // discarded while floating at the top-left
    EXPECT_EQ(e.surfaces.picContainer.Point(0, 0), GridColor);

    ChooseSelectArea(e);
    paste(picture({{AltGridColor}}));
    press(e, {5, 5});
    // The marquee's left becomes 10, and 10 + 2 = 12 falls in column 1, so the top-left cell keeps
    // its own colour.
    move(e, {15, 5});
    release(e, {15, 5}); // dropped in column 1
    EXPECT_EQ(image().at(1, 0), AltGridColor);
    EXPECT_EQ(e.surfaces.picContainer.Point(0, 0), GridColor);
    EXPECT_EQ(e.surfaces.frameColour, Black);
}

// The arrow keys ---------------------------------------------------------------

struct NudgeCase {
    std::string name;
    std::vector<std::pair<int, int>> nudges; // columns, rows
    int col, row;                            // where the picture's top-left lands
};
void PrintTo(const NudgeCase& c, std::ostream* os) {
    *os << c.name;
}

class PasteNudge : public PasteTest, public ::testing::WithParamInterface<NudgeCase> {};

// The 3 x 2 picture moves cell by cell and keeps at least one pixel over the
// image; only the drop reaches the image and the history.
TEST_P(PasteNudge, MovesByWholeCellsAndOnlyTheDropIsRecorded) {
    const NudgeCase& c = GetParam();
    paste(pic);
    for (const auto& [columns, rows] : c.nudges)
        nudgePaste(e, columns, rows);
    EXPECT_TRUE(e.paste.PasteFloating);
    EXPECT_EQ(image(), patternImage()) << "nothing reaches the image before the drop";
    EXPECT_EQ(historySize(), 1u);

    // The press and release are at one point with no move between, so the drop keeps the place the
    // nudges reached.
    click(e, {150, 150});
    EXPECT_EQ(image(), stamped(patternImage(), pic, c.col, c.row));
    EXPECT_EQ(historySize(), 2u);
    EXPECT_TRUE(e.selection.MarqueeReady);
    // The nudges record no states of their own, so there is nothing between the drop and the
    // original image.
    UndoStep(e);
    EXPECT_EQ(image(), patternImage()) << "one Undo takes the whole paste back";
}

// With a picture 3 wide and 2 high, one pixel stays over the image from column -2 to 31 and from
// row -1 to 31. A step that goes too far is shortened, not refused: from column 0, -10 ends at -2,
// and from column 30, +10 ends at 31. A step back then counts from the limit, so (-2, -1) nudged
// by (1, 1) gives (-1, 0).
const NudgeCase nudgeCases[] = {
    {"RightOne", {{1, 0}}, 1, 0},
    {"DownTen", {{0, 10}}, 0, 10},
    // Cell 0 of the rounding rule is nearly two cells wide; a step still
    // moves one cell.
    {"LeftOneFromTheTopLeft", {{-1, 0}}, -1, 0},
    {"UpOneFromTheTopLeft", {{0, -1}}, 0, -1},
    {"BackAcrossCellZero", {{3, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {1, 0}}, 0, 0},
    {"EveryWay", {{10, 0}, {0, 10}, {-1, 0}, {0, -1}, {1, 1}}, 10, 10},
    {"LeftStopsWithOneColumnOver", {{-10, 0}, {-1, 0}}, -2, 0},
    {"UpStopsWithOneRowOver", {{0, -10}, {0, -1}}, 0, -1},
    {"RightStopsAtTheLastColumn", {{10, 0}, {10, 0}, {10, 0}, {10, 0}, {1, 0}}, 31, 0},
    {"DownStopsAtTheLastRow", {{0, 10}, {0, 10}, {0, 10}, {0, 1}, {0, 10}}, 0, 31},
    {"BackFromTheEdge", {{-10, -10}, {1, 1}}, -1, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, PasteNudge, ::testing::ValuesIn(nudgeCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(PasteTest, ANudgeDrawsAsADragByAsManyCellsDoes) {
    // A second, independent editor gets the same paste and is dragged, as the reference for the
    // nudged one.
    PatternEditor dragged;
    ChooseSelectArea(dragged.e);
    dragged.clipboard.content = pic;
    PasteFromClipboard(dragged.e);
    press(dragged.e, {5, 5});
    // Moves the marquee by 20 across and 30 down, which is the nudge of 2 columns and 3 rows made
    // below.
    move(dragged.e, {25, 35});

    paste(pic);
    const std::size_t redraws = s.host.redraws;
    nudgePaste(e, 2, 3);
    EXPECT_GT(s.host.redraws, redraws) << "the marquee went: the whole view is shown again";
    EXPECT_EQ(e.surfaces.picContainer.image(), dragged.e.surfaces.picContainer.image());
    EXPECT_EQ(e.surfaces.picContainer.picture(), dragged.e.surfaces.picContainer.picture());
    EXPECT_EQ(e.overlays.shRect, dragged.e.overlays.shRect) << "hidden, at the same place";
    // The first nudge hides the marquee and so also stops the timer that animates its border.
    EXPECT_FALSE(e.selection.timerRunning);

    // Once the marquee is hidden, only the cells the picture left and entered
    // are shown again.
    s.host.changed.clear();
    // The picture goes from cell (2, 3) to (3, 3). The area it leaves starts at view (20, 30) and
    // the one it enters at (30, 30), both 30 by 20, and they are reported in that order.
    nudgePaste(e, 1, 0);
    // Turns a rectangle into a list of numbers, which GoogleTest can compare and print.
    auto at = [](const ViewRect& r) { return std::vector<int>{r.left, r.top, r.width, r.height}; };
    ASSERT_EQ(s.host.changed.size(), 2u);
    EXPECT_EQ(at(s.host.changed[0]), (std::vector<int>{20, 30, 30, 20}));
    EXPECT_EQ(at(s.host.changed[1]), (std::vector<int>{30, 30, 30, 20}));
}

TEST_F(PasteTest, ADragAfterNudgesCarriesThePictureOn) {
    paste(pic);
    nudgePaste(e, -1, 0); // into the wide cell 0 of the rounding rule
    // From column -1 this reaches column 3, row 2. If the first nudge had been lost in the wide
    // cell, the picture would stand at column 4 and the drag below would end one column too far
    // right.
    nudgePaste(e, 4, 2);
    press(e, cell(3, 2));
    // Two columns and four rows on, from (3, 2) to (5, 6).
    move(e, cell(5, 6));
    release(e, cell(5, 6));
    EXPECT_EQ(image(), stamped(patternImage(), pic, 5, 6));
}

TEST_F(PasteTest, NudgesMoveNothingUnlessAPictureFloatsFree) {
    // Select Area ready, then a completed selection.
    for (int i = 0; i < 2; ++i) {
        // Copies made before the call, so the checks hold for both rounds without listing their
        // states.
        const SelectionState before = e.selection;
        const ShapeOverlay marquee = e.overlays.shRect;
        const Bitmap view = e.surfaces.picContainer.image();
        EXPECT_FALSE(canNudgePaste(e.paste));
        nudgePaste(e, 1, 1);
        EXPECT_EQ(e.selection.SelLeft, before.SelLeft);
        EXPECT_EQ(e.selection.MarqueeReady, before.MarqueeReady);
        EXPECT_EQ(e.overlays.shRect, marquee);
        EXPECT_EQ(e.surfaces.picContainer.image(), view);
        // Completes a selection for the second round. The first round ran with the tool merely
        // ready.
        select(4, 4, 6, 6);
    }

    // A drag holds the picture: the pointer alone moves it.
    paste(pic);
    EXPECT_TRUE(canNudgePaste(e.paste));
    // From the press to the release the pointer owns the picture. If the nudge below took effect,
    // the picture would land at column 7 instead of 2.
    press(e, cell(0, 0));
    move(e, cell(2, 2));
    EXPECT_FALSE(canNudgePaste(e.paste));
    nudgePaste(e, 5, 0);
    release(e, cell(2, 2));
    EXPECT_EQ(image(), stamped(patternImage(), pic, 2, 2));
    EXPECT_FALSE(canNudgePaste(e.paste)) << "dropped";
}

} // namespace

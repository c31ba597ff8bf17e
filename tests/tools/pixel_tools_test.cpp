// Draw, Erase, Pick Color and Fill Area driven as a user drives them, checked
// on the pixels of the edit image and the view, the history and the
// unsaved-changes flag.
#include "tools/selectors.h"
#include "tools/tools_fixture.h"

namespace {

using Strokes = ToolsTest;

// The press alone paints and the release records it. A history size of 2 here means the state the
// test starts with plus one for the stroke.
TEST_F(Strokes, AClickPaintsItsCellAsOneState) {
    click(e, cell(4, 4));
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{4, 4}}));
    EXPECT_EQ(historySize(), 2u);
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_FALSE(e.gesture.StrokeActive);
    // A click on a grid line paints nothing.
    const Bitmap before = image();
    // Cells are ten view units wide and x = 40 is the line between columns 3 and 4, so the point
    // belongs to no cell although y = 45 is well inside row 4.
    click(e, {40.0, 45.0});
    EXPECT_EQ(image(), before);
}

TEST_F(Strokes, MoveOnAGridLinePaintsNothingButMarksTheImageModified) {
    // The three moves cover a vertical grid line, a horizontal one and a crossing of both. None of
    // them may paint, nor may the stroke join cells across them.
    drag(e, mouse::Left, {cell(4, 4), {40.0, 45.0}, {45.0, 50.0}, {40.0, 50.0}});
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{4, 4}})) << "the press's cell alone";
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(historySize(), 2u);
}

// Moves that skip cells are joined by the straight line of cells between
// them, however fast the drag: across, down, and at a slant.
TEST_F(Strokes, AFastStrokeIsContinuous) {
    // The move to x = 93.2 lands in column 9, so the two jumps leave gaps at columns 2 to 4 and 6
    // to 8 which the stroke must fill. The repeated cell (1, 1) checks that a move without a
    // change of cell is harmless.
    drag(e, mouse::Left, {cell(1, 1), cell(1, 1), cell(5, 1), {93.2, 11.8}});
    EXPECT_EQ(pixelsOf(image(), Red),
              (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}));
    EXPECT_EQ(historySize(), 2u) << "one stroke, one state";

    // A fresh blank image keeps the first stroke's red pixels out of the second comparison.
    load(Bitmap(32, 32, TransparentColor));
    drag(e, mouse::Left, {cell(2, 2), cell(2, 6), cell(6, 8)});
    // Down column 2, then y = 6 + (x - 2) / 2 with halves rounded up.
    EXPECT_EQ(pixelsOf(image(), Red),
              (Pixels{{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 7}, {4, 7}, {5, 8}, {6, 8}}));
}

TEST_F(Strokes, EachMoveRepaintsOnlyItsCellAndTheReleaseRepaintsTheView) {
    press(e, cell(2, 3));
    // Taken after the press, so that a repaint caused by the press does not count against the
    // moves.
    const int redrawsBefore = host.redraws;
    // Still inside cell (2, 3), where the next move reaches cell (3, 3). The first move therefore
    // repaints a cell that is already red, and is still reported to the host.
    move(e, {27.5, 33.1});
    move(e, {31.0, 36.0});

    // The painted cell interiors show the colour at once, grid lines untouched.
    EXPECT_EQ(e.surfaces.picContainer.Point(21, 31), Red);
    // Cell (2, 3) spans 20 to 30 across and 30 to 40 down, and its interior is 21 to 29 by 31 to
    // 39. The points (21, 31) and (29, 39) are its opposite corners, while x = 20 is the grid line
    // that must survive.
    EXPECT_EQ(e.surfaces.picContainer.Point(29, 39), Red);
    EXPECT_EQ(e.surfaces.picContainer.Point(20, 35), GridColor);
    EXPECT_EQ(e.surfaces.picContainer.Point(35, 35), Red);
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_EQ(host.changed.size(), 3u) << "the press, then a cell a move";
    EXPECT_EQ(host.changed[0].left, 21);
    EXPECT_EQ(host.changed[0].top, 31);
    EXPECT_EQ(host.changed[0].width, 9);
    EXPECT_EQ(host.changed[0].height, 9);
    EXPECT_EQ(host.redraws, redrawsBefore) << "no full repaint while the stroke runs";
    // The stroke is already visible but not yet a state of its own; the history grows at the
    // release, so one undo takes back the whole stroke.
    EXPECT_EQ(historySize(), 1u);

    release(e, {31.0, 36.0});
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{2, 3}, {3, 3}}));
    EXPECT_EQ(historySize(), 2u);
    EXPECT_EQ(e.surfaces.picReal.picture(), image()) << "the stroke is committed";
    EXPECT_GT(host.redraws, redrawsBefore);
}

TEST_F(Strokes, ColourIsWorkedOutAgainAtEveryMove) {
    // The left button held, then the right one pressed as well: the mask is no
    // longer exactly 1, so the stroke goes on in the right colour.
    press(e, cell(1, 1), mouse::Left);
    move(e, cell(1, 1), mouse::Left);
    move(e, cell(2, 1), mouse::Left | mouse::Right);
    // The left button is still in this mask, but together with the middle one, so the right colour
    // applies here too.
    move(e, cell(3, 1), mouse::Left | mouse::Middle);
    // The release names the left button alone, and cell (3, 1) must stay blue: ending a stroke
    // does not paint its last cell again.
    release(e, cell(3, 1), mouse::Left);
    EXPECT_EQ(image().at(1, 1), Red);
    EXPECT_EQ(image().at(2, 1), Blue);
    EXPECT_EQ(image().at(3, 1), Blue);
}

TEST_F(Strokes, MovesOutsideTheViewPaintNothingAndTheReleaseThereEndsTheStroke) {
    // The view of 32 cells ends at 320. The points leave it on the right, on the left and at the
    // top right, where the button is let go. No line of cells may be drawn towards them, or pixels
    // other than the two listed would turn red.
    drag(e, mouse::Left, {cell(30, 30), cell(31, 31), {335.0, 315.0}, {-4.0, 5.0}, {400.0, -20.0}});
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{30, 30}, {31, 31}}));
    EXPECT_FALSE(e.gesture.StrokeActive);
    EXPECT_EQ(historySize(), 2u);
}

TEST_F(Strokes, PickColorArmedFromTheKeyboardMidStrokeEndsTheStroke) {
    press(e, cell(1, 1));
    move(e, cell(1, 1));
    // Choosing the tool has to close the running stroke itself, since the later release no longer
    // belongs to it. Cell (2, 1) stays unpainted because the move comes after the cut.
    ChoosePickColor(e); // its shortcut, with the button still held
    move(e, cell(2, 1));
    release(e, cell(2, 1));
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{1, 1}}));
    EXPECT_EQ(historySize(), 2u) << "the cut stroke is recorded; the release adds nothing";
    EXPECT_FALSE(e.gesture.StrokeActive);
}

TEST_F(Strokes, EraseAlwaysPaintsTransparentWhateverTheButton) {
    // A green image makes erased pixels stand out; on a blank one transparent paint could not be
    // seen.
    load(Bitmap(32, 32, Green));
    ChooseErase(e);
    // Erase is the Draw tool with a second flag set, so both must be on. Code that tests DrawTool
    // alone also runs while erasing.
    EXPECT_TRUE(e.tools.DrawTool);
    EXPECT_TRUE(e.tools.EraseTool);
    EXPECT_EQ(e.viewCursor, ViewCursor::Eraser);
    drag(e, mouse::Left, {cell(1, 1), cell(1, 1)});
    drag(e, mouse::Right, {cell(2, 1), cell(2, 1)});
    drag(e, mouse::Middle, {cell(3, 1), cell(3, 1)});
    EXPECT_EQ(pixelsOf(image(), TransparentColor), (Pixels{{1, 1}, {2, 1}, {3, 1}}));
}

using PickColor = ToolsTest;

TEST_F(PickColor, TransparentCellGivesTheTransparentColourWhichThenErases) {
    // The last argument is the colour around the drawn rows. Green there lets the stroke at (5, 5)
    // show that the picked transparent colour really erases.
    load(pictureOf({"G."}, {{'G', Green}, {'.', TransparentColor}}, Green));
    ChoosePickColor(e);
    EXPECT_EQ(e.viewCursor, ViewCursor::ColorPicker);
    click(e, cell(1, 0), mouse::Right);
    EXPECT_EQ(e.colours.PicMseColorR, TransparentColor);
    EXPECT_EQ(e.colours.PicMseColor, Red) << "the left slot is untouched";
    EXPECT_EQ(e.viewCursor, ViewCursor::Pencil);

    drag(e, mouse::Right, {cell(5, 5), cell(5, 5)});
    EXPECT_EQ(image().at(5, 5), TransparentColor);
}

TEST_F(PickColor, MiddleButtonPicksIntoTheRightSlot) {
    load(pictureOf({"G"}, {{'G', Green}}));
    ChoosePickColor(e);
    // The point lies at the very edge of cell (0, 0). The pick must take the cell it is in, column
    // 0, and not round 9.9 up to the next one. The middle button goes to the right slot because
    // only the left button alone selects the left slot.
    click(e, {9.9, 0.1}, mouse::Middle);
    EXPECT_EQ(e.colours.PicMseColorR, Green);
    EXPECT_EQ(e.colours.PicMseColor, Red);
}

TEST_F(PickColor, WhileEraseIsInForceLeavesTheDrawTool) {
    load(pictureOf({"G"}, {{'G', Green}}));
    ChooseErase(e);
    ChoosePickColor(e);
    // The press picks green and clears the eraser flag; the release then reaches the Draw tool,
    // which records a state even though no pixel changed.
    click(e, cell(0, 0));
    EXPECT_TRUE(e.tools.DrawTool);
    EXPECT_FALSE(e.tools.EraseTool);
    EXPECT_FALSE(e.tools.PickColorTool);
    EXPECT_EQ(e.viewCursor, ViewCursor::Pencil);
    // The pick's release ends a stroke that painted nothing: an identical state.
    EXPECT_EQ(historySize(), 2u);

    // Had the eraser flag survived the pick, this stroke would leave a transparent pixel instead
    // of a green one.
    drag(e, mouse::Left, {cell(6, 6), cell(6, 6)});
    EXPECT_EQ(image().at(6, 6), Green);
}

TEST_F(PickColor, WhileFillAreaIsInForceKeepsFillAreaUnderThePencilCursor) {
    load(pictureOf({"G"}, {{'G', Green}}));
    ChooseFill(e);
    ChoosePickColor(e);
    click(e, cell(0, 0));
    EXPECT_EQ(e.colours.PicMseColor, Green);
    EXPECT_TRUE(e.tools.FillTool);
    // The cursor does not tell which tool is in force here: it shows the pencil although the next
    // click fills.
    EXPECT_EQ(e.viewCursor, ViewCursor::Pencil);
    EXPECT_EQ(historySize(), 1u) << "with Fill Area the pick's release does nothing";

    click(e, cell(10, 10));
    // The fill covers the transparent surroundings, and the pixel at (0, 0) was green before,
    // which together make all 1024 pixels.
    EXPECT_EQ(pixelsOf(image(), Green).size(), 32u * 32u);
}

TEST_F(PickColor, WhileAShapeToolIsInForceTheReleaseDrawsNothing) {
    load(pictureOf({"G"}, {{'G', Green}}));
    ChooseLine(e);
    ChoosePickColor(e);
    const Bitmap before = image();
    // The press at (0, 0) is used up by the pick, so the line tool never gets an anchor and the
    // release has no line to commit. It still marks the image as modified.
    drag(e, mouse::Left, cell(0, 0), cell(8, 0));
    EXPECT_EQ(e.colours.PicMseColor, Green);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(historySize(), 1u);
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_FALSE(e.overlays.Line2.visible) << "moves during a pick's press preview nothing";
}

TEST_F(PickColor, RefusedOverSelectAreaAndWhileAPixelPickIsPending) {
    // Over Select Area the refusal is silent, while a pending pixel pick answers with a message.
    ChooseSelectArea(e);
    ChoosePickColor(e);
    EXPECT_FALSE(e.tools.PickColorTool);
    EXPECT_TRUE(started.dialogs.shown.empty());

    ChooseDraw(e);
    e.pick.PixelPickPending = true;
    ChoosePickColor(e);
    EXPECT_FALSE(e.tools.PickColorTool);
    // The list is checked for its size first because the next line reads its first entry.
    ASSERT_EQ(started.dialogs.shown.size(), 1u);
    EXPECT_EQ(started.dialogs.shown[0],
              (Message{"Click on pixel in Expanded View", "Pixelkiln", Buttons::Ok}));
}

TEST_F(PickColor, ChoosingAnyToolDisarmsIt) {
    ChoosePickColor(e);
    ChooseDraw(e);
    EXPECT_FALSE(e.tools.PickColorTool);
    drag(e, mouse::Left, {cell(3, 3), cell(3, 3)});
    EXPECT_EQ(image().at(3, 3), Red);
    // The left colour is still red, so the press painted and did not pick.
    EXPECT_EQ(e.colours.PicMseColor, Red);
}

using Fill = ToolsTest;

TEST_F(Fill, FillsTheInsideOfAClosedOutlineOnly) {
    load(pictureOf({"#####", //
                    "#...#", //
                    "#.#.#", //
                    "#...#", //
                    "#####"},
                   {{'#', Green}, {'.', TransparentColor}}));
    ChooseFill(e);
    click(e, cell(1, 1));
    // The 3 by 3 inside less the block at its centre leaves eight pixels. The ring of four corner
    // cells and four side cells is connected by edges, so one click reaches them all.
    EXPECT_EQ(pixelsOf(image(), Red), without(boxPixels(1, 1, 3, 3), {{2, 2}}));
    EXPECT_EQ(image().at(5, 5), TransparentColor) << "the outside is untouched";
    EXPECT_EQ(historySize(), 2u);
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(e.surfaces.picContainer.Point(15, 25), Red) << "the view is repainted";
}

TEST_F(Fill, AreasTouchingOnlyAtACornerAreFilledSeparately) {
    // The blocks meet where (1, 1) touches (2, 2) diagonally. The fill may spread across edges
    // only, or the second block would turn blue as well. The green surroundings keep the blocks
    // from being joined by another way round.
    load(pictureOf({"..", //
                    "..", //
                    "  ..", "  .."},
                   {{'.', TransparentColor}, {' ', Green}}, Green));
    ChooseFill(e);
    click(e, cell(0, 0), mouse::Right);
    EXPECT_EQ(pixelsOf(image(), Blue), boxPixels(0, 0, 1, 1));
    EXPECT_EQ(pixelsOf(image(), TransparentColor), boxPixels(2, 2, 3, 3));
}

TEST_F(Fill, WithTheStartPixelsOwnColourChangesNothingButRecordsAState) {
    load(pictureOf({"R"}, {{'R', Red}}));
    ChooseFill(e);
    const Bitmap before = image();
    // The left colour is red and so is the pixel at (0, 0). The fill has nothing to change, but
    // the click still counts as an action in the history.
    click(e, cell(0, 0));
    EXPECT_EQ(image(), before);
    EXPECT_EQ(historySize(), 2u);
    EXPECT_TRUE(e.document.ImageModified);
}

TEST_F(Fill, BeyondTheGridChangesNothingButRecordsAState) {
    ChooseFill(e);
    const Bitmap before = image();
    // Dividing 319.6 by ten and dropping the fraction would give column 31, a valid one. It counts
    // as beyond the grid because it is rounded to 320 first, which gives column 32. The second
    // click does the same for the rows.
    click(e, {319.6, 150.0});
    click(e, {150.0, 320.4});
    EXPECT_EQ(image(), before);
    EXPECT_EQ(historySize(), 3u);
    EXPECT_TRUE(e.document.ImageModified);
}

TEST_F(Fill, MovesAfterTheFillPaintNothing) {
    ChooseFill(e);
    drag(e, mouse::Left, {cell(0, 0), cell(5, 5), cell(6, 6)});
    EXPECT_EQ(pixelsOf(image(), Red).size(), 32u * 32u);
    // The press has already recorded the fill. A release handled like that of a stroke would add a
    // third state.
    EXPECT_EQ(historySize(), 2u) << "the release of a fill does nothing";
}

TEST_F(Fill, ThePressAlsoDeliversAPendingPixelPick) {
    // Fill Area chosen while another command waits for a pixel pick: the one
    // press fills and then delivers the colour the view shows after the fill.
    ChooseFill(e);
    e.pick.PixelPickPending = true;
    click(e, cell(7, 7));
    EXPECT_FALSE(e.pick.PixelPickPending);
    EXPECT_EQ(e.pick.PickedColor, Red);
}

using PixelPickDelivery = ToolsTest;

TEST_F(PixelPickDelivery, PressWithNoToolDeliversTheCellColour) {
    load(pictureOf({"...", "..G"}, {{'.', TransparentColor}, {'G', Green}}));
    e.pick.PixelPickPending = true;
    // Resetting the tools must leave the pending pick alone, or the press would have nothing to
    // deliver.
    ResetTools(e);
    press(e, {29.7, 19.2}, mouse::Right); // cell floor: (2, 1); rounding would give (3, 2)
    EXPECT_FALSE(e.pick.PixelPickPending);
    EXPECT_EQ(e.pick.PickedColor, Green);
}

TEST_F(PixelPickDelivery, BlackIsAPickLikeAnyOther) {
    load(pictureOf({"K"}, {{'K', Black}}));
    e.pick.PixelPickPending = true;
    ResetTools(e);
    click(e, cell(0, 0));
    // PickedColor is an optional, so a black pick stays distinct from no pick at all.
    EXPECT_EQ(e.pick.PickedColor, Black);
}

TEST_F(PixelPickDelivery, WithTheDrawToolThePressDeliversAndTheMovesDoNotPaint) {
    e.pick.PixelPickPending = true;
    // Draw is in force from the start. The press is consumed by the pick, so no stroke begins and
    // the move over the same cell has nothing to continue.
    drag(e, mouse::Left, {cell(1, 1), cell(1, 1)});
    EXPECT_EQ(e.pick.PickedColor, TransparentColor);
    EXPECT_TRUE(pixelsOf(image(), Red).empty());
}

TEST_F(PixelPickDelivery, AShapeToolClaimsThePressFirst) {
    ChooseRect(e);
    e.pick.PixelPickPending = true;
    drag(e, mouse::Left, cell(1, 1), cell(3, 3));
    EXPECT_TRUE(e.pick.PixelPickPending);
    EXPECT_FALSE(e.pick.PickedColor.has_value());
    // The outline from (1, 1) to (3, 3) is a 3 by 3 box without its centre, hence eight pixels.
    // The pick goes on waiting for a later press.
    EXPECT_EQ(pixelsOf(image(), Red).size(), 8u);
}

} // namespace

/*
 * Drives the selection marquee with pointer gestures and checks the selected cells, the two
 * overlays and the tool state. A press sets the anchor, moves stretch the marquee, and the release
 * either completes the selection or refuses it with a hint. Two tables of gestures cover those
 * outcomes. The remaining tests start mostly from a completed selection and check the context
 * menu, the border timer, the Edit menu, tool changes and Undo. Cells are 10 view units wide and
 * high, and selection bounds are inclusive cell numbers.
 */
#include "app/edit_menu.h"
#include "selection/marquee.h"
#include "selection/selection_fixture.h"

#include <string>
#include <vector>

namespace {

// Both ends are inclusive, so a single cell has left equal to right and top equal to bottom. The
// defaulted comparison lets a test check the four numbers in one expectation.
struct Bounds {
    int left, top, right, bottom;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

Bounds bounds(const Editor& e) {
    const SelectionState& s = e.selection;
    return {s.SelLeft, s.SelTop, s.SelRight, s.SelBottom};
}

// Makes a failed comparison readable, for example "columns 3..6, rows 3..7".
void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "columns " << b.left << ".." << b.right << ", rows " << b.top << ".." << b.bottom;
}

struct MarqueeCase {
    std::string name;
    std::vector<ViewPoint> gesture; // press, moves, release at the last
    Bounds expected;
};
void PrintTo(const MarqueeCase& c, std::ostream* os) {
    *os << c.name;
}

class MarqueeDrag : public SelectionTest, public ::testing::WithParamInterface<MarqueeCase> {};

// Plays the gesture through the same press, move and release calls for each case, then derives the
// overlay geometry from the expected cells instead of listing it in the table.
TEST_P(MarqueeDrag, SelectsTheCellsBetweenAnchorAndPointer) {
    const MarqueeCase& c = GetParam();
    const Bitmap before = image();
    const std::size_t states = historySize();
    press(e, c.gesture.front());
    for (std::size_t i = 1; i < c.gesture.size(); ++i)
        move(e, c.gesture[i]);
    // Taken before the release, because the release fills picMove with a picture of the view and
    // that picture is compared with this one.
    const Bitmap viewAtRelease = e.surfaces.picContainer.image();
    release(e, c.gesture.back());

    EXPECT_TRUE(s.dialogs.shown.empty());
    EXPECT_EQ(bounds(e), c.expected);
    EXPECT_TRUE(selectionCompleted(e));
    EXPECT_FALSE(e.selection.MarqueeReady);
    EXPECT_FALSE(e.selection.MarqueeDragging);

    // picMove covers exactly the selected cells, grid lines on their top and
    // left included, and shows the view as it was.
    const int left = 10 * c.expected.left, top = 10 * c.expected.top;
    // The added 1 counts the last cell, as the bounds are inclusive. Columns 5 to 8 give left 50
    // and width 40, and rows 5 to 9 give height 50.
    const int width = 10 * (c.expected.right - c.expected.left + 1);
    const int height = 10 * (c.expected.bottom - c.expected.top + 1);
    EXPECT_TRUE(e.overlays.picMove.visible);
    EXPECT_EQ(e.overlays.picMove.left, left);
    EXPECT_EQ(e.overlays.picMove.top, top);
    EXPECT_EQ(e.overlays.picMove.width, width);
    EXPECT_EQ(e.overlays.picMove.height, height);
    EXPECT_EQ(e.overlays.picMove.picture, block(viewAtRelease, left, top, width, height));

    // The marquee runs one unit outside picMove.
    EXPECT_TRUE(e.overlays.shRect.visible);
    EXPECT_TRUE(e.overlays.shRect.inverted);
    EXPECT_EQ(e.overlays.shRect.left, left - 1);
    EXPECT_EQ(e.overlays.shRect.top, top - 1);
    // One unit is added on either side. For a picMove from 50 to 90 the marquee runs from 49 to
    // 91, which is width 42.
    EXPECT_EQ(e.overlays.shRect.width, width + 2);
    EXPECT_EQ(e.overlays.shRect.height, height + 2);

    // Selecting is not an edit: it records no state and does not mark the image modified.
    EXPECT_EQ(image(), before);
    EXPECT_EQ(historySize(), states);
    EXPECT_FALSE(e.document.ImageModified);
}

// The cell under the anchor belongs to the selection whichever way the drag goes. Dragging from
// cell 5 left to cell 2 selects columns 2 to 5, not 2 to 4. Positions past the view are clamped,
// so 400 across ends at the last column, 31, and -40 starts at column 0.
const MarqueeCase marqueeCases[] = {
    {"OneCellMoveInsidePressedCell", {{35, 45}, {37.2, 48.9}}, {3, 4, 3, 4}},
    {"DownRight", {cell(5, 5), cell(8, 9)}, {5, 5, 8, 9}},
    {"UpLeftIncludesAnchorCell", {cell(5, 5), cell(2, 1)}, {2, 1, 5, 5}},
    {"UpRight", {cell(5, 5), cell(9, 2)}, {5, 2, 9, 5}},
    {"DownLeft", {cell(5, 5), cell(1, 8)}, {1, 5, 5, 8}},
    {"OneRowToTheRight", {cell(3, 4), cell(8, 4)}, {3, 4, 8, 4}},
    {"PastRightAndBottomStopsAtLastCell", {cell(28, 29), {400, 517}}, {28, 29, 31, 31}},
    {"PastLeftAndTopStartsAtZero", {cell(3, 2), {-40, -70}}, {0, 0, 3, 2}},
    {"PastRightAndTop", {cell(29, 3), {335, -12}}, {29, 0, 31, 3}},
    {"PastLeftAndBottom", {cell(2, 27), {-3, 999}}, {0, 27, 2, 31}},
    {"AcrossTheWholeView", {{0.4, 0.4}, {320.6, 320.6}}, {0, 0, 31, 31}},
    // The anchor follows the rounding rule: 9.7 is drawn in cell 0 but rounds
    // to the grid line of cell 1.
    {"AnchorRoundsToNearestGridLine", {{9.7, 9.7}, {35, 35}}, {1, 1, 3, 3}},
    // The last move decides; the ones before it leave no trace.
    {"ChangeOfDirectionMidDrag",
     {cell(10, 10), cell(15, 15), cell(4, 12), cell(6, 3)},
     {6, 3, 10, 10}},
};

INSTANTIATE_TEST_SUITE_P(Directions, MarqueeDrag, ::testing::ValuesIn(marqueeCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(SelectionTest, MarqueeFollowsThePointerSnappedToTheGrid) {
    press(e, cell(5, 5));
    EXPECT_FALSE(e.overlays.shRect.visible) << "hidden until the first move";
    // The pointer is left of the anchor cell and below it. Across, the marquee runs from the line
    // at 20 to the anchor cell's far side at 60, hence width 40. Down, it runs from the anchor's
    // line at 50 to the line at 80, past the pointer's cell, hence height 30.
    move(e, {23.0, 71.0});
    EXPECT_TRUE(e.overlays.shRect.visible);
    EXPECT_EQ(e.overlays.shRect.left, 20);
    EXPECT_EQ(e.overlays.shRect.top, 50);
    EXPECT_EQ(e.overlays.shRect.width, 40);
    EXPECT_EQ(e.overlays.shRect.height, 30);
    EXPECT_EQ(editMenuState(e).copy, true) << "the menu reads the marquee";
    // picMove appears at the release, not during the drag.
    EXPECT_FALSE(e.overlays.picMove.visible);
}

struct RefusedCase {
    std::string name;
    std::vector<ViewPoint> gesture;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedMarquee : public SelectionTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refused gesture must not leave the tool stuck: the overlays go, the hint is shown once and a
// later drag works as usual.
TEST_P(RefusedMarquee, ShowsTheHintAndReturnsToReady) {
    const RefusedCase& c = GetParam();
    press(e, c.gesture.front());
    // A gesture of one point skips this loop, so press and release fall on the same spot with no
    // move between them.
    for (std::size_t i = 1; i < c.gesture.size(); ++i)
        move(e, c.gesture[i]);
    release(e, c.gesture.back());

    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0],
              (Message{ClickWithoutDragText, "Pixelkiln", Buttons::Ok, MessageIcon::None}));
    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_FALSE(e.overlays.picMove.visible);
    EXPECT_TRUE(e.tools.SelectTool);
    EXPECT_TRUE(e.selection.MarqueeReady);
    EXPECT_FALSE(e.selection.MarqueeDragging);
    EXPECT_FALSE(selectionCompleted(e));

    // Ready again: the next drag selects.
    select(1, 1, 2, 2);
    EXPECT_TRUE(selectionCompleted(e));
}

// The second and third cases travel far along one axis while the other stays on the anchor's line,
// so one axis without extent is enough to refuse the marquee. In the last case 320 is the line
// that closes cell 31, with no cell beyond it.
const RefusedCase refusedCases[] = {
    {"ClickWithoutMove", {cell(3, 4)}},
    // On the anchor's own grid line no direction applies: the corners stay
    // together and the marquee has no size.
    {"MovesAlongTheAnchorsColumnLine", {cell(3, 4), {30.0, 200.0}, {30.0, 10.0}}},
    {"MovesAlongTheAnchorsRowLine", {cell(3, 4), {200.0, 40.0}, {10.0, 40.0}}},
    // Pressed on the last grid line and dragged out: both corners clamp to 320.
    {"FromTheLastGridLineOutwards", {{320.0, 320.0}, {400.0, 400.0}}},
};

INSTANTIATE_TEST_SUITE_P(TooSmall, RefusedMarquee, ::testing::ValuesIn(refusedCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(SelectionTest, PressesOutsideACompletedSelectionChangeNothing) {
    select(3, 3, 6, 7);
    // A copy of the overlay, so that its place and size can be compared after the presses.
    const ShapeOverlay marquee = e.overlays.shRect;
    // Neither a left drag nor a right click elsewhere on the view starts a new marquee while a
    // selection is completed.
    drag(e, mouse::Left, cell(20, 20), cell(25, 28));
    click(e, cell(0, 0), mouse::Right);
    EXPECT_EQ(bounds(e), (Bounds{3, 3, 6, 7}));
    EXPECT_EQ(e.overlays.shRect.left, marquee.left);
    EXPECT_EQ(e.overlays.shRect.top, marquee.top);
    EXPECT_EQ(e.overlays.shRect.width, marquee.width);
    EXPECT_EQ(e.overlays.shRect.height, marquee.height);
    EXPECT_TRUE(e.overlays.shRect.visible);
    EXPECT_TRUE(selectionCompleted(e));
    EXPECT_TRUE(s.dialogs.shown.empty());
}

TEST_F(SelectionTest, PressOnOverlayOpensTheMenuWithTheRightButtonOnly) {
    select(3, 3, 6, 7); // picMove at (30, 30)
    // The position is relative to picMove, while the menu is opened in view coordinates: 30 + 12.5
    // = 42.5 and 30 + 7 = 37.
    picMove_MouseDown(e, mouse::Right, 12.5, 7.0);
    ASSERT_EQ(s.host.menus.size(), 1u);
    EXPECT_EQ(s.host.menus[0], (std::pair<double, double>{42.5, 37.0})) << "at the pointer";
    EXPECT_TRUE(s.dialogs.shown.empty());

    for (int button : {mouse::Left, mouse::Middle}) {
        // Empties the list so that the count of 1 below belongs to this button alone.
        s.dialogs.shown.clear();
        picMove_MouseDown(e, button, 5.0, 5.0);
        ASSERT_EQ(s.dialogs.shown.size(), 1u) << "button " << button;
        EXPECT_EQ(s.dialogs.shown[0],
                  (Message{PicMoveHintText, "Pixelkiln", Buttons::Ok, MessageIcon::None}));
    }
    // Still the one menu from the right button.
    EXPECT_EQ(s.host.menus.size(), 1u);
    EXPECT_TRUE(selectionCompleted(e)) << "the selection is not moved or dropped";
}

TEST_F(SelectionTest, TimerAlternatesDottedAndDashDot) {
    // The timer already runs while Select Area waits for a drag, before there is a marquee to
    // animate.
    EXPECT_TRUE(e.selection.timerRunning);
    select(3, 3, 6, 7);
    EXPECT_TRUE(e.selection.timerRunning);
    // One tick brings the border to one of the two styles. The test takes whichever it finds as
    // its starting point, so it does not depend on the style before the tick.
    Timer1_Timer(e.overlays);
    const BorderStyle first = e.overlays.shRect.borderStyle;
    ASSERT_TRUE(first == BorderStyle::Dotted || first == BorderStyle::DashDot);
    const BorderStyle second =
        first == BorderStyle::Dotted ? BorderStyle::DashDot : BorderStyle::Dotted;
    std::vector<BorderStyle> seen;
    // Four ticks show two full rounds of the alternation, starting with the style that differs
    // from the first.
    for (int i = 0; i < 4; ++i) {
        Timer1_Timer(e.overlays);
        seen.push_back(e.overlays.shRect.borderStyle);
    }
    EXPECT_EQ(seen, (std::vector<BorderStyle>{second, first, second, first}));
    ChooseDraw(e);
    EXPECT_FALSE(e.selection.timerRunning);
}

TEST_F(SelectionTest, EditMenuOffersSelectionCommandsOnlyWhileSelected) {
    const EditMenuState ready = editMenuState(e);
    EXPECT_FALSE(ready.cut || ready.copy || ready.del || ready.cancelSelect);
    select(3, 3, 6, 7);
    const EditMenuState selected = editMenuState(e);
    EXPECT_TRUE(selected.cut && selected.copy && selected.del && selected.cancelSelect);
    // Choosing Select Area again while a selection exists is what cancels it.
    ChooseSelectArea(e); // Cancel Select
    const EditMenuState cancelled = editMenuState(e);
    EXPECT_FALSE(cancelled.cut || cancelled.copy || cancelled.del || cancelled.cancelSelect);
}

TEST_F(SelectionTest, CancelOrAnotherToolDropsTheSelectionAndKeepsTheImage) {
    const Bitmap before = image();
    for (int button : {6, 4, 1, 9}) { // Select Area afresh, Draw, Erase, Rectangle
        // Earlier rounds leave another tool chosen, so Select Area has to be chosen again before a
        // new selection can be dragged.
        ChooseSelectArea(e);
        select(3, 3, 6, 7);
        Toolbar1_ButtonClick(e, button);
        EXPECT_FALSE(e.overlays.shRect.visible) << "button " << button;
        EXPECT_FALSE(e.overlays.picMove.visible) << "button " << button;
        EXPECT_FALSE(selectionCompleted(e)) << "button " << button;
        EXPECT_EQ(image(), before) << "button " << button;
        // The view's current pixels equal its baked picture, so nothing of the selection is left
        // drawn on top.
        EXPECT_EQ(e.surfaces.picContainer.image(), e.surfaces.picContainer.picture())
            << "the view is baked clean";
    }
}

TEST_F(SelectionTest, UndoLeavesTheSelectionInPlace) {
    ChooseDraw(e);
    // Gives Undo a stroke to take back. The selection is made afterwards, so the undone change is
    // older than the selection.
    drag(e, mouse::Left, cell(4, 4), cell(4, 4)); // one pencil cell
    ChooseSelectArea(e);
    select(3, 3, 6, 7);
    // Undo replaces the image but must leave the bounds and the overlay alone.
    UndoStep(e);
    EXPECT_TRUE(selectionCompleted(e));
    EXPECT_TRUE(e.overlays.picMove.visible);
    EXPECT_EQ(bounds(e), (Bounds{3, 3, 6, 7}));
}

} // namespace

/*
 * Puts two like editors into the same starting state, runs selectWholeImage on one and a hand-made
 * drag on the other, and demands that both end alike. The starts table supplies the states,
 * outcome() takes a snapshot of each editor and expectSame() compares the two. The remaining tests
 * follow the whole-image selection into Copy, Cut, Delete and the right-button menu, and check
 * that it stands back while a pixel pick is pending.
 */
#include "app/edit_menu.h"
#include "colours/colour_commands.h"
#include "selection/clipboard_commands.h"
#include "selection/marquee.h"
#include "selection/selection_fixture.h"

#include <functional>
#include <string>

namespace {

// Everything a selection leaves behind, beside what the user sees.
struct SelectionOutcome {
    SelectionState selection;
    ShapeOverlay marquee;
    bool picMoveVisible;
    int picMoveLeft, picMoveTop, picMoveWidth, picMoveHeight;
    Bitmap picMovePicture;
    ToolFlags tools;
    ViewCursor cursor;
    bool floating, dragging;
    Bitmap image, view;
    std::size_t history;
    bool modified;
};

// The braces fill SelectionOutcome by position, so this list must keep the order of its members:
// the four picMove numbers are all int, and a swapped pair would still compile.
SelectionOutcome outcome(const Editor& e) {
    const PictureOverlay& m = e.overlays.picMove;
    return {e.selection,
            e.overlays.shRect,
            m.visible,
            m.left,
            m.top,
            m.width,
            m.height,
            m.picture,
            e.tools,
            e.viewCursor,
            e.paste.PasteFloating,
            e.paste.PasteDragging,
            e.surfaces.picReal.image(),
            e.surfaces.picContainer.image(),
            e.history.undoSize(),
            e.document.ImageModified};
}

// Each check is an EXPECT, so one run reports all the differences. The fields are named one by
// one: a field added to SelectionState or ToolFlags goes uncompared until it gets a line here.
void expectSame(const SelectionOutcome& got, const SelectionOutcome& want) {
    const SelectionState& g = got.selection;
    const SelectionState& w = want.selection;
    EXPECT_EQ(g.MarqueeReady, w.MarqueeReady);
    EXPECT_EQ(g.MarqueeDragging, w.MarqueeDragging);
    EXPECT_EQ(g.MarqueeAnchorX, w.MarqueeAnchorX);
    EXPECT_EQ(g.MarqueeAnchorY, w.MarqueeAnchorY);
    EXPECT_EQ(g.MarqueeFixedX, w.MarqueeFixedX);
    EXPECT_EQ(g.MarqueeFixedY, w.MarqueeFixedY);
    EXPECT_EQ(g.MarqueeMovingX, w.MarqueeMovingX);
    EXPECT_EQ(g.MarqueeMovingY, w.MarqueeMovingY);
    EXPECT_EQ(g.SelLeft, w.SelLeft);
    EXPECT_EQ(g.SelTop, w.SelTop);
    EXPECT_EQ(g.SelRight, w.SelRight);
    EXPECT_EQ(g.SelBottom, w.SelBottom);
    EXPECT_EQ(g.clipSource, w.clipSource);
    EXPECT_EQ(g.viewClipSource, w.viewClipSource);
    EXPECT_EQ(g.timerRunning, w.timerRunning);
    EXPECT_EQ(got.marquee, want.marquee);
    EXPECT_EQ(got.picMoveVisible, want.picMoveVisible);
    EXPECT_EQ(got.picMoveLeft, want.picMoveLeft);
    EXPECT_EQ(got.picMoveTop, want.picMoveTop);
    EXPECT_EQ(got.picMoveWidth, want.picMoveWidth);
    EXPECT_EQ(got.picMoveHeight, want.picMoveHeight);
    EXPECT_EQ(got.picMovePicture, want.picMovePicture);
    EXPECT_EQ(got.tools.inForce, want.tools.inForce);
    EXPECT_EQ(got.tools.SelectTool, want.tools.SelectTool);
    EXPECT_EQ(got.tools.PickColorTool, want.tools.PickColorTool);
    EXPECT_EQ(got.cursor, want.cursor);
    EXPECT_EQ(got.floating, want.floating);
    EXPECT_EQ(got.dragging, want.dragging);
    EXPECT_EQ(got.image, want.image);
    EXPECT_EQ(got.view, want.view);
    EXPECT_EQ(got.history, want.history);
    EXPECT_EQ(got.modified, want.modified);
}

// The editor as the user may have left it when they ask for Select All.
struct Start {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    std::string name;
    // Runs twice in a test, once for each editor, so it may touch nothing but the editor it is
    // given.
    std::function<void(TestEditor&)> before;
};
void PrintTo(const Start& s, std::ostream* os) {
    *os << s.name;
}

// Pure red is in no pattern pixel, as those have a blue of 100, so a stamped square would show up
// in the image.
void pasteRedSquare(TestEditor& t) {
    t.clipboard.content = Bitmap(2, 2, RGB(255, 0, 0));
    PasteFromClipboard(t.e);
}

const Start starts[] = {
    {"SelectAreaReady", [](TestEditor&) {}},
    {"DrawTool", [](TestEditor& t) { ChooseDraw(t.e); }},
    {"PickColourArmed",
     [](TestEditor& t) {
         ChooseLine(t.e);
         ChoosePickColor(t.e);
     }},
    {"AnotherSelection", [](TestEditor& t) { drag(t.e, mouse::Left, cell(3, 3), cell(6, 8)); }},
    {"MarqueeBeingDragged",
     [](TestEditor& t) {
         // No release follows, so the button is still down when Select All comes.
         press(t.e, cell(2, 2));
         move(t.e, cell(9, 4));
     }},
    {"StrokeBeingDrawn",
     [](TestEditor& t) {
         ChooseDraw(t.e);
         press(t.e, cell(1, 1));
         move(t.e, cell(4, 1));
     }},
    {"PictureFloating", pasteRedSquare},
    {"PictureBeingDragged",
     [](TestEditor& t) {
         pasteRedSquare(t);
         press(t.e, cell(0, 0));
         move(t.e, cell(5, 6));
     }},
};

class SelectAll : public SelectionTest, public ::testing::WithParamInterface<Start> {};

// Select All is the marquee dragged by hand from the first cell to the last,
// with Select Area chosen first as its button would choose it: whatever was
// going on is ended exactly as that choice ends it.
TEST_P(SelectAll, IsSelectAreaChosenAndAMarqueeDraggedOverTheWholeImage) {
    PatternEditor byHand;
    GetParam().before(s);
    GetParam().before(byHand);

    selectWholeImage(e);
    ChooseSelectArea(byHand.e);
    drag(byHand.e, mouse::Left, cell(0, 0), cell(31, 31));

    expectSame(outcome(e), outcome(byHand.e));
    // Two equal outcomes could be equally wrong, so the result is also checked against fixed
    // numbers. The edges are inclusive: 0 to 31 is the full 32 cells.
    EXPECT_TRUE(selectionCompleted(e));
    EXPECT_EQ(e.selection.SelLeft, 0);
    EXPECT_EQ(e.selection.SelTop, 0);
    EXPECT_EQ(e.selection.SelRight, 31);
    EXPECT_EQ(e.selection.SelBottom, 31);
    // picMove covers every cell; the marquee runs one unit outside it.
    EXPECT_EQ(e.overlays.picMove.width, 320);
    EXPECT_EQ(e.overlays.picMove.height, 320);
    EXPECT_TRUE(e.overlays.shRect.visible);
    EXPECT_EQ(e.overlays.shRect.left, -1);
    EXPECT_EQ(e.overlays.shRect.width, 322);
    EXPECT_FALSE(e.paste.PasteFloating) << "a floating picture is dropped, not stamped";
    EXPECT_TRUE(s.dialogs.shown.empty());

    // The release of a button still held finds a completed selection.
    release(e, cell(20, 20));
    // Had the release been taken as the end of a drag to cell (20, 20), the right edge would no
    // longer be 31.
    EXPECT_TRUE(selectionCompleted(e));
    EXPECT_EQ(e.selection.SelRight, 31);
}

INSTANTIATE_TEST_SUITE_P(From, SelectAll, ::testing::ValuesIn(starts),
                         [](const auto& p) { return p.param.name; });

TEST_F(SelectionTest, CopyCutAndDeleteAfterSelectAllTakeTheWholeImage) {
    selectWholeImage(e);
    mnuPopCopy_Click(e);
    EXPECT_EQ(s.clipboard.content, patternImage());
    EXPECT_TRUE(e.selection.MarqueeReady) << "Copy leaves Select Area ready";

    selectWholeImage(e);
    mnuPopCut_Click(e);
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
    // A single step brings back the whole picture, which also gives Delete a full image to work on
    // below.
    UndoStep(e);
    EXPECT_EQ(image(), patternImage());

    // Copy has filled the clipboard, so it is emptied first; otherwise the last check could not
    // tell whether Delete wrote to it.
    s.clipboard.content.reset();
    selectWholeImage(e);
    mnuPopDelete_Click(e);
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
    EXPECT_FALSE(s.clipboard.content.has_value());
}

TEST_F(SelectionTest, SelectAllThenAPressInTheSelectionOpensItsMenu) {
    selectWholeImage(e);
    picMove_MouseDown(e, mouse::Right, 123, 45);
    ASSERT_EQ(s.host.menus.size(), 1u);
    EXPECT_EQ(s.host.menus[0], std::make_pair(123.0, 45.0));
}

// A command waiting for a pixel pick wants the next press on the view; a
// selection over the whole image would take it. Select All waits too.
TEST_F(SelectionTest, SelectAllIsOfferedExceptWhileAPixelPickIsPending) {
    EXPECT_TRUE(editMenuState(e).selectAll);
    // Starts as true so that the test fails if the wait hook never runs.
    bool offered = true;
    s.host.onWait = [&] {
        offered = editMenuState(e).selectAll;
        // Called although the menu does not offer it, to show that the command itself does nothing
        // during the wait.
        selectWholeImage(e);
        EXPECT_FALSE(e.tools.SelectTool);
        EXPECT_FALSE(e.overlays.shRect.visible);
        // This press answers the pick: cell (7, 7) holds RGB(56, 56, 100).
        press(e, cell(7, 7));
    };
    const std::optional<Colour> picked = RequestPixelPick(e);
    EXPECT_FALSE(offered);
    EXPECT_EQ(picked, patternColour(7, 7)) << "the pick still gets its click";
    EXPECT_TRUE(editMenuState(e).selectAll);
}

} // namespace

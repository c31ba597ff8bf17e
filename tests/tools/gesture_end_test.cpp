// A tool chosen or a picture pasted while a mouse button is still held (the
// tool keys and Ctrl+V work then) ends the gesture in progress: a stroke keeps
// and records its cells, a shape drag, a marquee or a paste drag is dropped,
// and no flag of it survives into the tools that follow.
#include "selection/clipboard_commands.h"
#include "tools/selectors.h"
#include "tools/tools_fixture.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

// The names of the gesture flags that are set.
std::string gestureFlags(const Editor& e) {
    std::string out;
    auto add = [&](bool on, const char* name) {
        if (on)
            out += out.empty() ? name : std::string(" ") + name;
    };
    add(e.gesture.StrokeActive, "StrokeActive");
    add(e.gesture.FigureDragging, "FigureDragging");
    add(e.selection.MarqueeDragging, "MarqueeDragging");
    add(e.paste.PasteDragging, "PasteDragging");
    return out;
}

const Bitmap Blank(32, 32, TransparentColor);

using GestureEnd = ToolsTest;

// Pencil pressed (which paints its cell), L, release, B, then a move with no
// button held.
TEST_F(GestureEnd, AStrokeCutByTheLineToolPaintsNothingAfterwards) {
    press(e, cell(3, 3));
    ChooseLine(e);
    release(e, cell(3, 3));
    ChooseDraw(e);
    move(e, cell(5, 5), 0);
    move(e, cell(6, 5), 0);
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{3, 3}}));
    EXPECT_EQ(gestureFlags(e), "");
}

// Line pressed, R, release: strokes paint again and no line preview follows.
TEST_F(GestureEnd, ALineCutByTheRectangleToolLeavesNoLineDrag) {
    ChooseLine(e);
    press(e, cell(2, 2));
    move(e, cell(8, 8));
    ASSERT_TRUE(e.overlays.Line2.visible);
    ChooseRect(e);
    EXPECT_EQ(gestureFlags(e), "");
    EXPECT_FALSE(e.overlays.Line2.visible);
    release(e, cell(8, 8));
    EXPECT_EQ(image(), Blank) << "the dropped line draws nothing";
    EXPECT_EQ(historySize(), 1u);

    ChooseDraw(e);
    drag(e, mouse::Left, cell(4, 4), cell(4, 4));
    move(e, cell(9, 9), 0);
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{4, 4}}));
    EXPECT_FALSE(e.overlays.Line2.visible);
}

struct Choice {
    const char* name;
    std::function<void(Editor&)> choose;
};
std::ostream& operator<<(std::ostream& os, const Choice& c) {
    return os << c.name;
}

const Choice Choices[] = {
    {"Line", ChooseLine},
    {"Rectangle", ChooseRect},
    {"FilledEllipse", ChooseFilledCircle},
    {"Fill", ChooseFill},
    {"Erase", ChooseErase},
    {"SelectArea", ChooseSelectArea},
    {"PickColor", ChoosePickColor},
    {"Paste",
     [](Editor& ed) {
         static_cast<MemoryClipboard&>(ed.clipboard).content = Bitmap(2, 2, Green);
         PasteFromClipboard(ed);
     }},
};

class StrokeCut : public ToolsTest, public ::testing::WithParamInterface<Choice> {};

// The stroke's cells are in the image and on screen already: they stay and
// become one history state, and the release that follows adds no cell.
TEST_P(StrokeCut, KeepsAndRecordsTheCellsPaintedSoFar) {
    press(e, cell(1, 1));
    move(e, cell(1, 1));
    move(e, cell(2, 1));
    GetParam().choose(e);

    EXPECT_EQ(gestureFlags(e), "");
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{1, 1}, {2, 1}}));
    EXPECT_EQ(historySize(), 2u);
    EXPECT_EQ(*e.history.current(), image());

    move(e, cell(3, 1));
    release(e, cell(3, 1));
    move(e, cell(5, 5), 0);
    EXPECT_EQ(pixelsOf(image(), Red), (Pixels{{1, 1}, {2, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Choices, StrokeCut, ::testing::ValuesIn(Choices),
                         [](const auto& p) { return std::string(p.param.name); });

class ShapeCut : public ToolsTest, public ::testing::WithParamInterface<Choice> {};

// A rectangle, then an ellipse, dragged and cut by each choice: the figure
// existed only as its preview, so nothing is drawn, now or at the release.
TEST_P(ShapeCut, DropsTheFigureAndItsPreview) {
    for (auto startTool : {ChooseRect, ChooseCircle}) {
        startTool(e);
        press(e, cell(4, 4));
        move(e, cell(9, 7));
        ASSERT_TRUE(e.overlays.Shape1.visible);
        GetParam().choose(e);

        EXPECT_EQ(gestureFlags(e), "");
        EXPECT_FALSE(e.overlays.Shape1.visible);
        move(e, cell(12, 12));
        release(e, cell(12, 12));
        EXPECT_EQ(image(), Blank);
        EXPECT_FALSE(e.overlays.Shape1.visible);
        EXPECT_FALSE(e.overlays.Line2.visible);
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, ShapeCut, ::testing::ValuesIn(Choices),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GestureEnd, AMarqueeCutByAToolChoiceSelectsNothing) {
    ChooseSelectArea(e);
    press(e, cell(2, 2));
    move(e, cell(6, 6));
    ASSERT_TRUE(e.overlays.shRect.visible);
    ChooseDraw(e);
    EXPECT_EQ(gestureFlags(e), "");
    EXPECT_FALSE(e.overlays.shRect.visible);
    release(e, cell(6, 6));
    EXPECT_FALSE(e.overlays.picMove.visible);
    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_TRUE(started.dialogs.shown.empty());
    move(e, cell(7, 7), 0);
    EXPECT_EQ(image(), Blank);
}

// Pick Color chosen mid-drag: the pick's release must not commit the dropped
// ellipse in the colour just picked.
TEST_F(GestureEnd, AnEllipseCutByPickColorDrawsNothingLater) {
    const Bitmap start = pictureOf({"G"}, {{'G', Green}});
    load(start);
    ChooseCircle(e);
    press(e, cell(10, 10));
    move(e, cell(16, 14));
    ChoosePickColor(e);
    EXPECT_EQ(gestureFlags(e), "");
    release(e, cell(16, 14));
    click(e, cell(0, 0)); // the pick
    EXPECT_EQ(e.colours.PicMseColor, Green);
    move(e, cell(20, 20), 0);
    EXPECT_EQ(image(), start);
    EXPECT_FALSE(e.overlays.Shape1.visible);
}

} // namespace

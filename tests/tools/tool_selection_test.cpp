// The toolbar, the selectors and ResetTools, and the button colour as every
// tool takes it.
#include "tools/selectors.h"
#include "tools/tools_fixture.h"

#include <ostream>

namespace {

// Choosing a shape tool must set the preview and the edit image together, or the committed figure
// would differ from the one shown.
struct ShapeSettings {
    ShapeForm form;
    FillStyle style; // of Shape1 and of the edit image alike
};

// The flags are compared as text with what setFlags returns, so both the names and their order
// matter. Tools that set no shape leave the last member empty.
struct ButtonCase {
    const char* name;
    int index;
    const char* flags; // with Draw in force before the click
    ViewCursor cursor;
    bool focusesView;
    std::optional<ShapeSettings> shape;
};

std::ostream& operator<<(std::ostream& os, const ButtonCase& c) {
    return os << c.name;
}

// Erase and Pick Color are the entries that keep DrawTool on beside their own flag. Pick Color and
// Select Area do not ask for the focus. Buttons 11 and 12 choose no tool and have a test of their
// own.
const ButtonCase Buttons[] = {
    {"erase", 1, "DrawTool EraseTool", ViewCursor::Eraser, true, {}},
    {"fill_area", 2, "FillTool", ViewCursor::Flood, true, {}},
    {"pick_color_arms_over_the_tool",
     3,
     "DrawTool PickColorTool",
     ViewCursor::ColorPicker,
     false,
     {}},
    {"draw", 4, "DrawTool", ViewCursor::Pencil, true, {}},
    {"draw_line", 5, "LineTool", ViewCursor::Pencil, true, {}},
    {"select_area", 6, "SelectTool", ViewCursor::Pencil, false, {}},
    {"draw_circle", 7, "CircleTool", ViewCursor::Pencil, true,
     ShapeSettings{ShapeForm::Oval, FillStyle::Hollow}},
    {"filled_circle", 8, "FilledCircleTool", ViewCursor::Pencil, true,
     ShapeSettings{ShapeForm::Oval, FillStyle::Solid}},
    {"draw_rectangle", 9, "RectTool", ViewCursor::Pencil, true,
     ShapeSettings{ShapeForm::Rectangle, FillStyle::Hollow}},
    {"filled_rectangle", 10, "FilledRectTool", ViewCursor::Pencil, true,
     ShapeSettings{ShapeForm::Rectangle, FillStyle::Solid}},
};

class ToolbarButton : public ToolsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ToolbarButton, ChoosesItsTool) {
    const ButtonCase& c = GetParam();
    // The opposite of every shape setting, so that each one must be set.
    const bool solid = c.shape && c.shape->style == FillStyle::Solid;
    // A tool without shape settings gets an oval here as well, but nothing checks it afterwards.
    e.overlays.Shape1.form =
        c.shape && c.shape->form == ShapeForm::Oval ? ShapeForm::Rectangle : ShapeForm::Oval;
    e.overlays.Shape1.fillStyle = e.surfaces.picReal.fillStyle =
        solid ? FillStyle::Hollow : FillStyle::Solid;
    // Starting the editor may already have asked for the focus, so the test compares with a count
    // taken just before the click.
    const int focus = host.focusRequests;

    Toolbar1_ButtonClick(e, c.index);

    EXPECT_EQ(setFlags(e.tools), c.flags);
    EXPECT_EQ(e.viewCursor, c.cursor);
    EXPECT_EQ(host.focusRequests > focus, c.focusesView);
    if (c.shape) {
        EXPECT_EQ(e.overlays.Shape1.form, c.shape->form);
        EXPECT_EQ(e.overlays.Shape1.fillStyle, c.shape->style);
        EXPECT_EQ(e.surfaces.picReal.fillStyle, c.shape->style);
    }
    // Select Area also arms the marquee and starts its timer, which the flags do not show.
    if (c.index == 6) {
        EXPECT_TRUE(e.selection.MarqueeReady);
        EXPECT_TRUE(e.selection.timerRunning);
    }
}

INSTANTIATE_TEST_SUITE_P(OneToTen, ToolbarButton, ::testing::ValuesIn(Buttons),
                         [](const auto& p) { return std::string(p.param.name); });

using Selectors = ToolsTest;

// The tests that draw without choosing a tool first depend on this starting state.
TEST(StartUp, LeavesTheDrawToolInForceWithThePencil) {
    StartedEditor s;
    EXPECT_EQ(setFlags(s.e.tools), "DrawTool");
    EXPECT_EQ(s.e.viewCursor, ViewCursor::Pencil);
}

TEST_F(Selectors, ChoosingAnyToolDropsSelectionAndFloatingPictureLeavingTheImage) {
    // The green block covers pixels (0, 0) to (1, 1), so the view has both green and transparent
    // cells to check after the repaint.
    load(pictureOf({"GG", "GG"}, {{'G', Green}}));
    const Bitmap before = image();
    ChooseSelectArea(e);
    // A lifted selection with a floating picture drawn over the view.
    e.overlays.shRect.visible = true;
    e.overlays.picMove.visible = true;
    e.overlays.picMove.width = e.overlays.picMove.height = 20;
    e.overlays.picMove.picture = Bitmap(20, 20, Red);
    e.paste.PasteFloating = true;
    e.paste.PasteDragging = true;
    e.selection.MarqueeDragging = true;
    // Paint on the view alone, as a floating picture would leave it. The image stays unchanged, so
    // the red can disappear only if the view is drawn again from the image.
    e.surfaces.picContainer.BoxFilled(0, 0, 60, 60, Red);

    ChooseSelectArea(e); // even the tool in force

    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_FALSE(e.overlays.picMove.visible);
    EXPECT_TRUE(e.overlays.picMove.picture.empty());
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_FALSE(e.paste.PasteDragging);
    EXPECT_FALSE(e.selection.MarqueeDragging);
    EXPECT_TRUE(e.selection.MarqueeReady) << "the marquee is armed again";
    EXPECT_EQ(image(), before);
    // The view shows the image again and keeps that as its backdrop.
    EXPECT_EQ(e.surfaces.picContainer.Point(15, 15), Green);
    // The point (15, 15) lies in cell (1, 1) of the green block and (25, 25) in cell (2, 2) just
    // outside it. All three points checked here were covered by the red box.
    EXPECT_EQ(e.surfaces.picContainer.Point(25, 25), TransparentColor);
    EXPECT_EQ(e.surfaces.picContainer.Point(0, 0), GridColor);
    EXPECT_EQ(e.surfaces.picContainer.picture(), e.surfaces.picContainer.image());

    ChooseDraw(e);
    EXPECT_FALSE(e.selection.MarqueeReady);
    // Leaving Select Area must stop the timer too; otherwise it would go on running under the Draw
    // tool.
    EXPECT_FALSE(e.selection.timerRunning);
}

TEST_F(Selectors, UndoAndRedoButtonsStepTheHistoryAndFocusTheView) {
    drag(e, mouse::Left, {cell(1, 1), cell(1, 1)});
    const Bitmap drawn = image();
    const int focus = host.focusRequests;
    Toolbar1_ButtonClick(e, 11);
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
    // The view is checked along with the image, because undo has to repaint it.
    EXPECT_EQ(e.surfaces.picContainer.Point(15, 15), TransparentColor);
    Toolbar1_ButtonClick(e, 12);
    EXPECT_EQ(image(), drawn);
    // Exactly one request for each of the two buttons.
    EXPECT_EQ(host.focusRequests, focus + 2);
    EXPECT_TRUE(e.tools.DrawTool) << "the tool in force stays";
}

// Every tool that draws takes the left colour for the left button alone and
// the right colour for any other button; the eraser takes neither.
struct ColourTool {
    // The probe has to be a pixel that this tool paints for the one gesture used, a drag from (10,
    // 10) to (12, 12).
    const char* name;
    int index;
    Pixel probe; // a pixel the gesture below paints
};

std::ostream& operator<<(std::ostream& os, const ColourTool& c) {
    return os << c.name;
}

// Fill Area is probed at (0, 0), far from the drag, since the uniform image is filled completely.
// The circle's offset of two pixels gives a radius of 1, so (11, 10) is on its rim, while the
// filled one is probed at its centre. The outlined rectangle is probed at a corner and the filled
// one inside.
const ColourTool ColourTools[] = {
    {"draw", 4, {12, 12}},      {"erase", 1, {12, 12}},
    {"fill_area", 2, {0, 0}},   {"line", 5, {12, 12}},
    {"rectangle", 9, {10, 10}}, {"filled_rectangle", 10, {11, 11}},
    {"circle", 7, {11, 10}},    {"filled_circle_inside", 8, {10, 10}},
};

class ButtonColour : public ToolsTest,
                     public ::testing::WithParamInterface<std::tuple<ColourTool, int>> {};

TEST_P(ButtonColour, LeftAloneTakesTheLeftSlotEveryOtherButtonTheRight) {
    const auto& [tool, button] = GetParam();
    // Green is neither of the two button colours nor transparent, so each possible result differs
    // from an unpainted pixel.
    load(Bitmap(32, 32, Green));
    Toolbar1_ButtonClick(e, tool.index);
    drag(e, button, cell(10, 10), cell(12, 12));
    // The eraser is tested first because it ignores the button; for the rest the left button gives
    // red and the other two blue.
    const Colour expected = tool.index == 1 ? TransparentColor : button == mouse::Left ? Red : Blue;
    EXPECT_EQ(image().get(tool.probe.first, tool.probe.second), expected);
}

INSTANTIATE_TEST_SUITE_P(ToolsAndButtons, ButtonColour,
                         ::testing::Combine(::testing::ValuesIn(ColourTools),
                                            ::testing::Values(mouse::Left, mouse::Right,
                                                              mouse::Middle)),
                         [](const auto& p) {
                             // The button is part of the name, as each tool runs once for each of
                             // the three buttons and the names must be unique.
                             const int b = std::get<1>(p.param);
                             return std::string(std::get<0>(p.param).name) +
                                    (b == mouse::Left    ? "_left"
                                     : b == mouse::Right ? "_right"
                                                         : "_middle");
                         });

} // namespace

// The drawing tools in the real window: tools chosen with the toolbar and its
// shortcuts, mouse events on picContainer, then pixels of the edit image and
// of the view as shown on screen.
//
// Qt's widget layer hands widgets whole-pixel positions when events come in
// through the window system, so the fractional positions are sent straight to
// the view; one test goes the window system's way (as QTest does) to show that
// the view keeps the pointer when it is released outside.
#include "app/ui/frm_main.h"
#include "image/paint_down.h"
#include "resources/tool_pictures.h"
#include "support/main_window.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

class ToolsWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        e.colours.PicMseColor = Red;
        e.colours.PicMseColorR = Blue;
        showImage(Bitmap(32, 32, TransparentColor));
    }

    // Puts a picture into the edit image and the view, as if it were opened.
    void showImage(const Bitmap& b) {
        e.surfaces.picReal.setPicture(b);
        PaintDown(e);
        e.host.redraw();
    }

    // A pointer event at a fractional view position, sent to the view.
    void pointer(QEvent::Type type, Qt::MouseButton button, QPointF at) {
        if (type == QEvent::MouseButtonPress)
            held |= button;
        else if (type == QEvent::MouseButtonRelease)
            held &= ~Qt::MouseButtons(button);
        QMouseEvent ev(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &ev);
    }
    void press(QPointF at, Qt::MouseButton b = Qt::LeftButton) {
        pointer(QEvent::MouseButtonPress, b, at);
    }
    void move(QPointF at) { pointer(QEvent::MouseMove, Qt::NoButton, at); }
    void release(QPointF at, Qt::MouseButton b = Qt::LeftButton) {
        pointer(QEvent::MouseButtonRelease, b, at);
    }

    // A pointer event at a whole view position, coming in through the window
    // system as QTest's own events do.
    void systemPointer(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        if (type == QEvent::MouseButtonPress)
            held |= button;
        else if (type == QEvent::MouseButtonRelease)
            held &= ~Qt::MouseButtons(button);
        QTestPrivate::qtestMouseButtons = held;
        const QPointF local = view->mapTo(&w, QPointF(at));
        QTest::lastMouseTimestamp += 20;
        qt_handleMouseEvent(w.windowHandle(), local, w.windowHandle()->mapToGlobal(local), held,
                            button, type, Qt::NoModifier, QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
        if (type == QEvent::MouseButtonRelease)
            QTest::lastMouseTimestamp += 1000; // no double click with the next press
    }

    void clickButton(int index) {
        auto* b = w.findChild<QToolButton*>(QString("Toolbar1_Button%1").arg(index));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The colour the view shows on screen at a view position.
    QColor shown(QPoint at) {
        const QImage shot = view->grab().toImage();
        return QColor(shot.pixel(at));
    }
    static QColor q(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

    Qt::MouseButtons held;
};

TEST_F(ToolsWindow, StrokePaintsOnlyCellsStrictlyContainingThePointer) {
    press({9.7, 15.25});
    move({9.7, 15.25});  // inside cell (0, 1), just before the grid line
    move({10.0, 25.5});  // on a grid line: nothing
    move({25.5, 35.75}); // cell (2, 3)
    move({95.5, 35.75}); // a jump: the cells in between are joined
    EXPECT_EQ(shown({5, 15}), q(Red)) << "the view shows the cell at once";
    release({95.5, 35.75});

    EXPECT_EQ(e.surfaces.picReal.Point(0, 1), Red);
    EXPECT_EQ(e.surfaces.picReal.Point(2, 3), Red);
    EXPECT_EQ(e.surfaces.picReal.Point(9, 3), Red);
    int red = 0;
    for (Colour c : e.surfaces.picReal.image().pixels())
        red += c == Red;
    // (0, 1), then (2, 3) joined to it through (1, 2), then (3, 3) to (9, 3).
    EXPECT_EQ(red, 10);
    EXPECT_EQ(e.surfaces.picReal.Point(1, 2), Red);
    EXPECT_EQ(e.history.undoSize(), 2u);
    EXPECT_EQ(shown({55, 35}), q(Red));
    EXPECT_EQ(shown({20, 35}), q(GridColor)) << "the repaint keeps the grid";
}

TEST_F(ToolsWindow, FillAtNinePointSevenStartsFromTheNextColumn) {
    // Vertical stripes, one colour per column, so a fill stays in its column.
    Bitmap stripes(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            stripes.set(x, y, RGB(10 + 7 * x, 60, 120));
    showImage(stripes);
    QTest::keyClick(&w, Qt::Key_G);
    ASSERT_TRUE(e.tools.FillTool);
    press({9.7, 15.25}, Qt::RightButton);
    release({9.7, 15.25}, Qt::RightButton);
    EXPECT_EQ(e.surfaces.picReal.Point(0, 5), RGB(10, 60, 120));
    EXPECT_EQ(e.surfaces.picReal.Point(1, 5), Blue);
    EXPECT_EQ(shown({15, 55}), q(Blue));
}

TEST_F(ToolsWindow, RectanglePreviewIsDrawnOverTheViewButIsNotPartOfIt) {
    QTest::keyClick(&w, Qt::Key_R, Qt::ShiftModifier);
    ASSERT_TRUE(e.tools.FilledRectTool);
    press({285.25, 285.75});
    move({352.5, 340.25});
    EXPECT_TRUE(e.overlays.Shape1.visible);
    EXPECT_EQ(e.overlays.Shape1.width, 352.5 - 285.25) << "the preview is not snapped";
    EXPECT_EQ(shown({305, 305}), q(Red));
    EXPECT_EQ(e.surfaces.picContainer.Point(305, 305), TransparentColor);
    release({352.5, 340.25});
    EXPECT_FALSE(e.overlays.Shape1.visible);
    EXPECT_EQ(e.surfaces.picReal.Point(31, 31), Red);
}

TEST_F(ToolsWindow, ReleasedOutsideTheViewTheRectangleIsClippedToTheImage) {
    clickButton(10);
    ASSERT_TRUE(e.tools.FilledRectTool);
    systemPointer(QEvent::MouseButtonPress, Qt::LeftButton, {285, 286});
    systemPointer(QEvent::MouseMove, Qt::NoButton, {330, 300});
    systemPointer(QEvent::MouseMove, Qt::NoButton, {360, 340});
    systemPointer(QEvent::MouseButtonRelease, Qt::LeftButton, {360, 340});

    EXPECT_FALSE(e.gesture.FigureDragging) << "the view received the release";
    for (int y = 26; y < 32; ++y)
        for (int x = 26; x < 32; ++x)
            EXPECT_EQ(e.surfaces.picReal.Point(x, y), x >= 28 && y >= 28 ? Red : TransparentColor)
                << x << ", " << y;
    EXPECT_EQ(shown({315, 315}), q(Red));
    EXPECT_EQ(e.history.undoSize(), 2u);
}

TEST_F(ToolsWindow, EllipseWithTheRightButtonPreviewsAndCommitsInTheRightColour) {
    QTest::keyClick(&w, Qt::Key_C);
    ASSERT_TRUE(e.tools.CircleTool);
    press({104.75, 105.25}, Qt::RightButton);
    move({164.75, 145.25});
    EXPECT_EQ(e.overlays.Shape1.borderColor, Blue);
    EXPECT_EQ(e.overlays.Shape1.left, 104.75 - 30.0);
    release({164.75, 145.25}, Qt::RightButton);

    Surface expected(32, 32, TransparentColor);
    expected.Ellipse(10, 10, 3, 2, Blue);
    EXPECT_EQ(e.surfaces.picReal.image(), expected.image());
}

TEST_F(ToolsWindow, PickColorWhileErasingThenDrawWithThePickedColour) {
    Bitmap b(32, 32, TransparentColor);
    b.set(4, 4, RGB(0, 200, 100));
    showImage(b);
    clickButton(1);
    ASSERT_TRUE(e.tools.EraseTool);
    clickButton(3);
    ASSERT_TRUE(e.tools.PickColorTool);
    press({49.9, 40.1});
    release({49.9, 40.1});
    EXPECT_EQ(e.colours.PicMseColor, RGB(0, 200, 100));
    EXPECT_FALSE(e.tools.EraseTool);
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(cursorPicture(ViewCursor::Pencil).hotX,
                                               cursorPicture(ViewCursor::Pencil).hotY));

    press({75.0, 75.0});
    move({75.0, 75.0});
    release({75.0, 75.0});
    EXPECT_EQ(e.surfaces.picReal.Point(7, 7), RGB(0, 200, 100));
}

// The tool keys work while a button is held; the gesture they cut short
// leaves nothing behind for the tools that follow.
TEST_F(ToolsWindow, ToolKeysWhileAButtonIsHeldEndTheGesture) {
    press({35.5, 35.5});
    QTest::keyClick(&w, Qt::Key_L);
    release({35.5, 35.5});
    QTest::keyClick(&w, Qt::Key_B);
    move({55.5, 55.5});
    move({65.5, 55.5});
    Bitmap pressed(32, 32, TransparentColor);
    pressed.at(3, 3) = Red; // the press paints its cell
    EXPECT_EQ(e.surfaces.picReal.image(), pressed) << "no stroke survived";

    QTest::keyClick(&w, Qt::Key_L);
    press({25.5, 25.5});
    move({95.5, 95.5});
    QTest::keyClick(&w, Qt::Key_R);
    release({95.5, 95.5});
    EXPECT_FALSE(e.gesture.FigureDragging);
    QTest::keyClick(&w, Qt::Key_B);
    press({115.5, 115.5});
    move({115.5, 115.5});
    release({115.5, 115.5});
    move({135.5, 135.5});
    EXPECT_FALSE(e.overlays.Line2.visible) << "no line preview follows the pointer";
    EXPECT_EQ(e.surfaces.picReal.Point(11, 11), Red) << "strokes paint again";
    EXPECT_EQ(e.surfaces.picReal.Point(9, 9), TransparentColor) << "the cut line drew nothing";
}

TEST_F(ToolsWindow, EachToolSetsTheViewCursorWithItsHotSpot) {
    const struct {
        Qt::Key key;
        ViewCursor cursor;
    } cases[] = {{Qt::Key_E, ViewCursor::Eraser},
                 {Qt::Key_G, ViewCursor::Flood},
                 {Qt::Key_I, ViewCursor::ColorPicker},
                 {Qt::Key_B, ViewCursor::Pencil}};
    for (const auto& c : cases) {
        QTest::keyClick(&w, c.key);
        const CursorPicture pic = cursorPicture(c.cursor);
        EXPECT_EQ(view->cursor().hotSpot(), QPoint(pic.hotX, pic.hotY)) << int(c.key);
        EXPECT_EQ(view->cursor().pixmap().size(), QSize(32, 32));
    }
}

} // namespace

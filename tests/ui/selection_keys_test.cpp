// Select All (Ctrl+A) and the arrow keys over a floating pasted picture, as
// the user meets them in the window: menu item, keys, and what reaches the
// image, the clipboard and the history.
#include "app/ui/frm_main.h"
#include "support/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr Colour Red = RGB(255, 0, 0);

// Members initialise in the order they are declared, so t must stay first: e and view are taken
// from it. The window is made active because Qt gives keyboard focus only within the active
// window, and key() goes by that focus.
class SelectionKeys : public ::testing::Test {
protected:
    MainWindow t{{.active = true}};
    Editor& e = t.e();
    QWidget* view = t.view();

    // A key as the user types it: to the control that has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // The focus is looked up afresh for each key, so a key that moves the focus also changes
        // where the next one goes. The window itself takes the key when no widget has focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &t.w, k, m);
    }
    void repeat(int times, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        for (int i = 0; i < times; ++i)
            key(k, m);
    }
    // `b` is the button that changed and `held` is what is down after the event: a press includes
    // `b`, a release no longer does, and a move passes NoButton with the buttons still held.
    // sendEvent delivers at once, so results can be checked on return.
    void pointer(QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held, QPointF at) {
        QMouseEvent ev(type, at, view->mapToGlobal(at), b, held, Qt::NoModifier);
        QApplication::sendEvent(view, &ev);
    }
    void click(QPointF at, Qt::MouseButton b = Qt::LeftButton) {
        pointer(QEvent::MouseButtonPress, b, b, at);
        pointer(QEvent::MouseButtonRelease, b, Qt::NoButton, at);
    }
    // A picture on the clipboard, as the system clipboard's news would bring.
    void offer(const Bitmap& picture) {
        t.clipboard.content = picture;
        // Paste is enabled by what the clipboard holds, so without this sync the Ctrl+V that
        // follows could find it still disabled.
        t.w.sync();
    }
    const Bitmap& image() const { return e.surfaces.picReal.image(); }
    bool enabled(const char* action) { return t.find<QAction>(action)->isEnabled(); }
};

// `image` with a `w` x `h` block of `colour` whose top-left is (col, row),
// cut off at the image's edges.
Bitmap withBlock(Bitmap image, int col, int row, int w, int h, Colour colour) {
    // The loops also visit cells outside the image and rely on set() to ignore them. A 2 x 2 block
    // at (31, 31) of a 32 x 32 image changes only (31, 31); at (-1, -1) only (0, 0).
    for (int r = row; r < row + h; ++r)
        for (int c = col; c < col + w; ++c)
            image.set(c, r, colour);
    return image;
}

TEST_F(SelectionKeys, SelectAllSitsInTheEditMenuWithCtrlA) {
    auto* selectAll = t.find<QAction>("mnuSelectAll");
    ASSERT_NE(selectAll, nullptr);
    EXPECT_EQ(selectAll->text(), "&Select All") << "A is Cancel Select's";
    EXPECT_EQ(selectAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_TRUE(selectAll->isEnabled());
    const QList<QAction*> items = t.find<QMenu>("MnuEdit")->actions();
    const qsizetype at = items.indexOf(selectAll);
    // indexOf gives -1 for a missing item, so these two checks also keep the neighbour lookups
    // below within the list.
    ASSERT_GT(at, 0);
    ASSERT_LT(at + 1, items.size());
    EXPECT_EQ(items[at - 1]->objectName(), "MnuEditOpts_7") << "after Delete";
    EXPECT_EQ(items[at + 1]->objectName(), "MnuEditOpts_9") << "before Cancel Select";
}

TEST_F(SelectionKeys, CtrlASelectsTheWholeImageForCopyAndTheSelectionsMenu) {
    // Starting from another tool shows that Ctrl+A itself switches to Select Area.
    ASSERT_TRUE(e.tools.DrawTool);
    const Bitmap before = image();
    key(Qt::Key_A, Qt::ControlModifier);

    EXPECT_TRUE(t.find<QToolButton>("Toolbar1_Button6")->isChecked()) << "Select Area";
    EXPECT_EQ(e.selection.SelLeft, 0);
    EXPECT_EQ(e.selection.SelTop, 0);
    EXPECT_EQ(e.selection.SelRight, 31);
    EXPECT_EQ(e.selection.SelBottom, 31);
    EXPECT_TRUE(e.overlays.shRect.visible);
    // Cells are 10 view units wide, so 32 of them span 0 to 320. The marquee lies one unit outside
    // on each side: left is -1 and width is 320 + 2.
    EXPECT_EQ(e.overlays.shRect.left, -1);
    EXPECT_EQ(e.overlays.shRect.width, 322);
    for (const char* item : {"MnuEditOpts_3", "MnuEditOpts_4", "MnuEditOpts_7", "MnuEditOpts_9"})
        EXPECT_TRUE(enabled(item)) << item;

    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard.content, before) << "the whole image";
    EXPECT_EQ(image(), before);
    EXPECT_TRUE(e.selection.MarqueeReady) << "Copy leaves Select Area ready";

    // The selection answers the right button with its menu, as after a drag.
    key(Qt::Key_A, Qt::ControlModifier);
    click({200, 120}, Qt::RightButton);
    auto* menu = t.find<QMenu>("mnuPopUp");
    // The menu need not be up when the click returns, so events are run until it shows or the wait
    // times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    menu->close();
    EXPECT_TRUE(e.overlays.picMove.visible);
}

TEST_F(SelectionKeys, CtrlAWhileAPictureFloatsDropsThePictureFirst) {
    const Bitmap before = image();
    offer(Bitmap(3, 3, Red));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(e.paste.PasteFloating);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_EQ(image(), before) << "nothing was stamped";
    EXPECT_EQ(e.selection.SelRight, 31);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard.content, before) << "Cut takes the image, not the picture";
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
}

TEST_F(SelectionKeys, ArrowsNudgeTheFloatingPictureAndTheDropIsOneUndo) {
    const Bitmap before = image();
    const std::size_t states = e.history.undoSize();
    offer(Bitmap(2, 2, Red));
    key(Qt::Key_V, Qt::ControlModifier);

    // The picture starts at cell (0, 0), and Shift makes a step of ten cells. The keys lead
    // through (1, 0), (1, 10), (1, 11), (0, 11) and (10, 11) to (10, 10).
    key(Qt::Key_Right);
    EXPECT_EQ(e.surfaces.picContainer.Point(15, 5), Red) << "one cell right";
    EXPECT_NE(e.surfaces.picContainer.Point(5, 5), Red);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Up);
    EXPECT_EQ(e.surfaces.picContainer.Point(105, 105), Red) << "at cell (10, 10)";
    EXPECT_EQ(image(), before) << "nothing reaches the image before the drop";
    EXPECT_EQ(e.history.undoSize(), states);

    // This is cell (30, 2), well away from the picture, which is still stamped where the arrows
    // left it and not under the pointer.
    click({300, 20}); // anywhere on the view
    EXPECT_EQ(image(), withBlock(before, 10, 10, 2, 2, Red));
    EXPECT_EQ(e.history.undoSize(), states + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(image(), before);
}

TEST_F(SelectionKeys, ArrowsStopWithOnePixelOfThePictureOverTheImage) {
    const Bitmap before = image();
    offer(Bitmap(2, 2, Red));
    key(Qt::Key_V, Qt::ControlModifier);
    // Five steps of ten would reach 50, but the last one that moves is shortened from 30 to 31,
    // where one column of the picture still covers the image. The plain Down afterwards must
    // change nothing.
    repeat(5, Qt::Key_Right, Qt::ShiftModifier);
    repeat(5, Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down);
    click({20, 20});
    EXPECT_EQ(image(), withBlock(before, 31, 31, 2, 2, Red));

    // A new paste starts at the top left again. Three steps left stop at -1, and the ten-cell step
    // up is also cut to -1, leaving only the picture's bottom-right pixel on cell (0, 0).
    key(Qt::Key_V, Qt::ControlModifier);
    repeat(3, Qt::Key_Left);
    key(Qt::Key_Up, Qt::ShiftModifier);
    click({20, 20});
    EXPECT_EQ(image(), withBlock(withBlock(before, 31, 31, 2, 2, Red), -1, -1, 2, 2, Red));
}

TEST_F(SelectionKeys, ArrowsLeaveADraggedPictureToThePointer) {
    const Bitmap before = image();
    offer(Bitmap(1, 1, Red));
    key(Qt::Key_V, Qt::ControlModifier);
    pointer(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 5});
    // The pointer travels 40 across and 60 down, taking the picture from cell (0, 0) to (4, 6).
    // Had the three Right keys counted, it would land at (7, 6).
    pointer(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {45, 65});
    ASSERT_TRUE(e.paste.PasteDragging);
    repeat(3, Qt::Key_Right);
    pointer(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {45, 65});
    EXPECT_EQ(image(), withBlock(before, 4, 6, 1, 1, Red));
}

// With nothing floating the arrow keys reach the controls as they always
// did: a push button passes the focus on, the view ignores them.
TEST_F(SelectionKeys, WithNothingFloatingArrowsReachTheFocusedControl) {
    key(Qt::Key_M);
    pointer(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {45, 45});
    pointer(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {85, 75});
    pointer(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {85, 75});
    // Both are copies, so they keep the state from before the arrow keys for the comparisons
    // below.
    const SelectionState selected = e.selection;
    const ShapeOverlay marquee = e.overlays.shRect;
    view->setFocus();
    repeat(2, Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(e.overlays.shRect, marquee);
    EXPECT_EQ(e.selection.SelLeft, selected.SelLeft);
    EXPECT_EQ(e.selection.SelBottom, selected.SelBottom);
    EXPECT_TRUE(view->hasFocus());

    auto* grab = t.find<QPushButton>("cmdGrab");
    grab->setFocus();
    // Without this check the last expectation would also pass if the button had never received the
    // focus.
    ASSERT_TRUE(grab->hasFocus());
    key(Qt::Key_Right);
    EXPECT_FALSE(grab->hasFocus()) << "the focus moved on";
}

} // namespace

// The real main window on a real X server: select with mouse events, the
// pop-up menu, the Edit menu's shortcuts, and the clipboard shared with
// another program.
#include "app/ui/frm_main.h"
#include "platform/qt/qt_clipboard.h"
#include "selection/marquee.h"
#include "support/main_window.h"
#include "xclip.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace xclip;

// Drives the main window with synthesised mouse and key events and checks the outcome from both
// sides: the editor's own state, and what xclip reads from or offers on the X clipboard. Window
// adds to the shared main window fixture a look at an action's enabled state and a drag on the
// view. One test copies outwards, one pastes inwards, and the last needs no other program: it
// waits for the marquee's border to change.
struct Window : BasicMainWindow<QtClipboard> {
    Window() : BasicMainWindow({.active = true}) {}
    bool enabled(const char* action) { return find<QAction>(action)->isEnabled(); }

    // A left-button drag on the view with real mouse events.
    void dragOnView(QPoint from, QPoint to) {
        QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, from);
        // A move has no button of its own, so the first button argument is NoButton and the held
        // left button goes in the second; without it the event would describe a plain hover, not a
        // drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view()->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
        QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, to);
    }
};

TEST(InteropWindow, SelectThenPopUpMenuAndCtrlCReachAnotherProgram) {
    QGuiApplication::clipboard()->clear();
    Window t;
    Editor& e = t.w.editor();
    QTest::mouseClick(t.find("Toolbar1_Button6"), Qt::LeftButton); // Select Area
    EXPECT_FALSE(t.enabled("MnuEditOpts_4"));
    // At ten view pixels to a picture pixel, x 45 to 65 takes in columns 4 to 6 and y 75 to 85
    // rows 7 and 8, both ends included: the 3 by 2 size expected of the copied image below.
    t.dragOnView({45, 75}, {65, 85}); // columns 4..6, rows 7..8
    ASSERT_TRUE(selectionCompleted(e));
    for (const char* item : {"MnuEditOpts_3", "MnuEditOpts_4", "MnuEditOpts_7", "MnuEditOpts_9"})
        EXPECT_TRUE(t.enabled(item)) << item << " without opening the menu";

    // A left click on the selection gives the hint, a right click the menu.
    QTest::mouseClick(t.view(), Qt::LeftButton, Qt::NoModifier, {50, 78});
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, PicMoveHintText);
    auto* menu = t.find<QMenu>("mnuPopUp");
    QTest::mousePress(t.view(), Qt::RightButton, Qt::NoModifier, {50, 78});
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    QStringList shown;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{"Cu&t", "&Copy", "&Delete", "C&ancel Select"}));
    // An open pop-up takes the keyboard in Qt, so it is closed before the shortcut is sent to the
    // main window.
    menu->hide();

    QTest::keyClick(&t.w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(selectionCompleted(e)) << "Copy ends the selection";
    const QImage copied = pngImage(xclipOut("image/png"));
    ASSERT_EQ(copied.size(), QSize(3, 2));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // Pixel 0, 0 of the copy is picture pixel 4, 7 and the last one, 2, 1, is 6, 8. The
            // editor's transparent colour must arrive as alpha 0.
            const Colour p = e.surfaces.picReal.Point(4 + c, 7 + r);
            EXPECT_EQ(copied.pixel(c, r), p == TransparentColor
                                              ? qRgba(0, 0, 0, 0)
                                              : qRgb(redOf(p), greenOf(p), blueOf(p)));
        }
}

TEST(InteropWindow, CtrlVTakesAPictureCopiedInAnotherProgram) {
    Window t;
    Editor& e = t.w.editor();
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 255, 0, 255));
    // Black with alpha 0: a paste that ignored alpha would put black here instead of leaving the
    // picture as it was.
    img.setPixel(1, 0, qRgba(0, 0, 0, 0));
    XclipOwner owner(img);
    ASSERT_TRUE(owner.tookOver(t.clipboard));
    ASSERT_TRUE(waitFor([&] { return t.enabled("MnuEditOpts_5"); }))
        << "Paste is offered as soon as the other program copies";

    const Colour beside = e.surfaces.picReal.Point(1, 0);
    QTest::keyClick(&t.w, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(e.paste.PasteFloating);
    // The click is well away from the floating 2 by 1 picture and drops it where it floats, not at
    // the click: the green pixel is then found at 0, 0.
    QTest::mouseClick(t.view(), Qt::LeftButton, Qt::NoModifier, {150, 150});
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_EQ(e.surfaces.picReal.Point(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(e.surfaces.picReal.Point(1, 0), beside) << "transparent by alpha";
    EXPECT_TRUE(t.enabled("MnuEditOpts_0")) << "the drop can be undone";
}

TEST(InteropWindow, MarqueeBorderAlternatesWhileSelectAreaIsInForce) {
    Window t;
    Editor& e = t.w.editor();
    QTest::mouseClick(t.find("Toolbar1_Button6"), Qt::LeftButton);
    const BorderStyle first = e.overlays.shRect.borderStyle;
    ASSERT_TRUE(waitFor([&] { return e.overlays.shRect.borderStyle != first; })) << "Timer1 ticks";
}

} // namespace

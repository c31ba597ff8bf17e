/*
 * Checks the main window from outside: where its controls sit, what its menus say, and how it
 * answers mouse, keys and closing. Each test builds its own window, finds widgets and actions by
 * object name, sends them Qt events and then reads the result from the editor's state or from the
 * widgets. Questions and colour choices are answered from lists in the scripted dialogs, which
 * must be filled before the event that asks. The last test grabs the window as an image and looks
 * at single painted pixels.
 */
#include "app/ui/frm_main.h"
#include "support/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Window = MainWindow;

TEST(MainWindow, ControlsSitAtTheirPlacesAndSizes) {
    Window t;
    struct Expected {
        const char* name;
        // Relative to the widget's parent, as QWidget::geometry() gives it.
        QRect geometry;
    };
    // The view is 321 pixels each way: 32 cells of 10 pixels and one more for the closing grid
    // line.
    const Expected controls[] = {
        {"Toolbar1", {8, 8, 48, 136}},       {"picContainer", {64, 8, 321, 321}},
        {"picBasic", {392, 8, 150, 114}},    {"Label4", {392, 128, 121, 25}},
        {"cmdMore", {512, 128, 28, 24}},     {"PicMseColor", {8, 176, 25, 22}},
        {"PicMseColorR", {24, 184, 25, 22}}, {"picTransparent", {8, 216, 25, 22}},
        {"TextR", {24, 256, 33, 19}},        {"TextG", {24, 280, 33, 19}},
        {"TextB", {24, 304, 33, 19}},        {"TextX", {80, 336, 33, 19}},
        {"TextY", {136, 336, 33, 19}},       {"Label8", {432, 176, 72, 16}},
        {"cmdGrab", {432, 248, 113, 25}},    {"Command1", {464, 280, 81, 25}},
        {"picReal", {392, 323, 32, 32}},     {"picReal16", {432, 339, 16, 16}},
        {"Label7", {56, 360, 331, 16}},
    };
    for (const Expected& c : controls) {
        QWidget* w = t.find(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(t.w.windowTitle(), "Pixelkiln 3.0");
    EXPECT_EQ(t.find("picReal")->toolTip(), "32x32 view");
    EXPECT_EQ(t.find("picReal16")->toolTip(), "16x16 view");
    EXPECT_EQ(t.find("PicMseColor")->toolTip(), "Left Button Color");
    EXPECT_EQ(t.find("PicMseColorR")->toolTip(), "Right Button Color");
    EXPECT_EQ(t.find("picTransparent")->toolTip(), "Transparent Color");
}

TEST(MainWindow, MenusCarryTheirCaptionsAndShortcuts) {
    Window t;
    QStringList titles;
    for (QAction* a : t.w.menuBar()->actions())
        titles << a->text();
    // The whole list is compared, so a menu added, missing or out of order fails.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Options", "&Rotate", "&View", "&Help"}));
    EXPECT_EQ(t.find<QAction>("mnuNew")->text(), "&New");
    EXPECT_EQ(t.find<QAction>("mnuOpen")->text(), "&Open");
    EXPECT_EQ(t.find<QAction>("mnuSave")->text(), "&Save As");
    EXPECT_EQ(t.find<QAction>("mnuExit")->text(), "&Exit");
    EXPECT_EQ(t.find<QAction>("MnuEditOpts_0")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(t.find<QAction>("MnuEditOpts_3")->text(), "Cu&t");
    EXPECT_EQ(t.find<QAction>("MnuEditOpts_7")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(t.find<QAction>("MnuEditOpts_9")->text(), "C&ancel Select");
    // The numbers in these names have a gap: 7 and 9 exist, 8 must not.
    EXPECT_EQ(t.w.findChild<QAction*>("MnuEditOpts_8"), nullptr);
}

TEST(MainWindow, AStrokeWithRealMouseEventsThenCtrlZ) {
    Window t;
    QWidget* view = t.view();
    const Colour before = t.w.editor().surfaces.picReal.Point(2, 3);
    // Press, move and release at fractional positions inside cell (2, 3).
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(24, 35));
    // Built by hand because QTest's mouse calls take whole pixels only. At 10 pixels a cell,
    // (25.5, 35.5) is still in cell (2, 3).
    QMouseEvent move(QEvent::MouseMove, QPointF(25.5, 35.5), view->mapToGlobal(QPointF(25.5, 35.5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(25, 35));
    EXPECT_EQ(t.w.editor().surfaces.picReal.Point(2, 3), Black);
    EXPECT_TRUE(t.find<QAction>("MnuEditOpts_0")->isEnabled())
        << "kept current without opening the menu";
    EXPECT_TRUE(t.find<QToolButton>("Toolbar1_Button11")->isEnabled());
    // The boxes count from 1 while cells count from 0, so cell (2, 3) reads 3 and 4.
    EXPECT_EQ(t.find<QLineEdit>("TextX")->text(), "3");
    EXPECT_EQ(t.find<QLineEdit>("TextY")->text(), "4");

    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.w.editor().surfaces.picReal.Point(2, 3), before);
    // The stroke was the only step, so taking it back leaves nothing to undo and one step to redo.
    EXPECT_FALSE(t.find<QAction>("MnuEditOpts_0")->isEnabled());
    EXPECT_TRUE(t.find<QAction>("MnuEditOpts_1")->isEnabled());
    EXPECT_TRUE(t.w.editor().document.ImageModified) << "undo leaves the modified flag";
}

TEST(MainWindow, CloseAsksOnlyWithUnsavedChangesAndCancelKeepsTheWindow) {
    Window t;
    // Setting the flag directly is enough to bring up the question; no drawing is needed.
    t.w.editor().document.ImageModified = true;
    t.dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(t.w.close());
    EXPECT_TRUE(t.w.isVisible());
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "Do you wish to save current image?");
    // The refused close left the flag set, so the question comes again, and No lets the window go.
    t.dialogs.answers = {Answer::No};
    EXPECT_TRUE(t.w.close());
}

TEST(MainWindow, PaletteAndSwatchesWithRealClicks) {
    Window t;
    QTest::mouseClick(t.find("picBasic"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(t.w.editor().colours.PicMseColor, RGB(255, 128, 128));
    // The mouse button decides which colour is set: left sets PicMseColor, right sets
    // PicMseColorR. The transparent swatch and the More button below follow the same rule.
    QTest::mouseClick(t.find("picTransparent"), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(t.w.editor().colours.PicMseColorR, TransparentColor);
    // The colour the dialog will hand back, queued before the click that opens it.
    t.dialogs.colours = {RGB(1, 2, 3)};
    QTest::mouseClick(t.find("cmdMore"), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(t.w.editor().colours.PicMseColorR, RGB(1, 2, 3));
}

TEST(MainWindow, GridAndFrameAreDrawnInTheirColours) {
    Window t;
    // The picture covers the whole window, so positions inside a widget must first be mapped to
    // window coordinates.
    const QImage shot = t.w.grab().toImage();
    const QPoint view = t.view()->mapTo(&t.w, QPoint(0, 0));
    EXPECT_EQ(QColor(shot.pixel(view + QPoint(0, 150))), QColor(64, 64, 0)) << "grid line";
    // x = 320 is the line after the 32nd cell. y = 37 falls inside a row, between the lines at 30
    // and 40, so only the vertical line can colour this pixel.
    EXPECT_EQ(QColor(shot.pixel(view + QPoint(320, 37))), QColor(64, 64, 0)) << "last grid line";
    const QPoint real = t.find("picReal")->mapTo(&t.w, QPoint(0, 0));
    // The frame lies just outside the 32 x 32 widget, whose own pixels run from 0 to 31: -1 is
    // left of it and (32, 32) is past its last corner. A grab of picReal alone would not contain
    // it.
    EXPECT_EQ(QColor(shot.pixel(real + QPoint(-1, 10))), QColor(0, 0, 0)) << "frame left";
    EXPECT_EQ(QColor(shot.pixel(real + QPoint(32, 32))), QColor(0, 0, 0)) << "frame corner";
}

} // namespace

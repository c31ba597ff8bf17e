// The zoomed view at its zoom in the real window: what it shows, checked
// pixel for pixel against a rendering worked out here from the image alone
// (cells of z pixels, a grid line on every multiple of z); the zoom's keys,
// wheel and menu items; the window growing; Show Grid and the checkerboard.
#include "app/ui/frm_main.h"
#include "app/ui/view_widgets.h"
#include "app/view_settings.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "support/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr QRgb Grid = qRgb(64, 64, 0);

// Every pixel its own colour, none the transparent grey nor the grid's.
Colour patternColour(int c, int r) {
    return RGB(7 * c + 3, 5 * r + 11, 200 - c - r);
}

struct Window : MainWindow {
    Window() : MainWindow({.ownFolder = true}) {
        Bitmap b(32, 32);
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                b.at(c, r) = patternColour(c, r);
        b.at(3, 4) = TransparentColor;
        e().surfaces.picReal.setPicture(b);
        PaintDown(e());
        ClearHistory(e());
        PushUndo(e());
        zoomed()->refreshAll();
        w.sync();
    }
    ViewWidget* zoomed() { return static_cast<ViewWidget*>(view()); }
    int cellPx() { return zoomed()->look().cellPx; }
    QImage shown() {
        QApplication::processEvents();
        return view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void trigger(const char* action) {
        find<QAction>(action)->trigger();
        QApplication::processEvents();
    }
};

// What screen pixel (x, y) of the whole view shows at z pixels a cell with
// the grid: a grid line on every multiple of z, else the cell's pixel.
QRgb expectedAt(const Bitmap& image, int x, int y, int z) {
    if (x % z == 0 || y % z == 0)
        return Grid;
    const Colour c = image.at(x / z, y / z);
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// The first pixel of `shot` (the widget, scrolled to `scroll`) that differs
// from the expected rendering, or an empty text.
std::string firstDifference(const QImage& shot, int z, QPoint scroll,
                            const std::function<QRgb(int, int)>& expected) {
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb want = expected(x + scroll.x(), y + scroll.y());
            if ((shot.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF))
                return "at z " + std::to_string(z) + ", pixel (" + std::to_string(x) + ", " +
                       std::to_string(y) + ") is " + QColor(shot.pixel(x, y)).name().toStdString() +
                       ", not " + QColor(want).name().toStdString();
        }
    return "";
}

std::string differenceFromGrid(Window& t, int z) {
    const Bitmap image = t.e().surfaces.picReal.image();
    return firstDifference(t.shown(), z, t.zoomed()->scroll(),
                           [&](int x, int y) { return expectedAt(image, x, y, z); });
}

TEST(ZoomedView, AtTenPixelsACellTheViewIsTheCoresPixelForPixel) {
    Window t;
    EXPECT_EQ(t.cellPx(), 10);
    EXPECT_EQ(t.view()->geometry(), QRect(64, 8, 321, 321));
    const QImage shot = t.shown();
    ASSERT_EQ(shot.size(), QSize(321, 321));
    const Bitmap& core = t.e().surfaces.picContainer.image();
    for (int y = 0; y < 321; ++y)
        for (int x = 0; x < 321; ++x) {
            const Colour c = core.at(x, y);
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, qRgb(redOf(c), greenOf(c), blueOf(c)) & 0xFFFFFF)
                << x << ", " << y;
        }
    EXPECT_EQ(differenceFromGrid(t, 10), "");
    EXPECT_FALSE(t.find("viewScrollH")->isVisible());
    EXPECT_FALSE(t.find("viewScrollV")->isVisible());
}

TEST(ZoomedView, EachZoomShowsWholeCellsWithGridLinesOnMultiplesOfThePitch) {
    Window t;
    // Zoom Out from 10: 8, 6, 5, 4; the view shrinks to 129 pixels at its place.
    for (const int z : {8, 6, 5, 4}) {
        t.trigger("mnuZoomOut");
        ASSERT_EQ(t.cellPx(), z);
        EXPECT_EQ(t.view()->geometry(), QRect(64, 8, 32 * z + 1, 32 * z + 1));
        EXPECT_EQ(differenceFromGrid(t, z), "");
    }
    // Zoom In to 16: 513 pixels do not fit the 321 of the room, so the view
    // scrolls; what it shows is still whole cells from the scrolled place.
    for (const int z : {5, 6, 8, 10, 12, 16}) {
        t.trigger("mnuZoomIn");
        ASSERT_EQ(t.cellPx(), z);
    }
    EXPECT_TRUE(t.find("viewScrollH")->isVisible());
    EXPECT_TRUE(t.find("viewScrollV")->isVisible());
    EXPECT_EQ(differenceFromGrid(t, 16), "");
    auto* bar = t.find<QScrollBar>("viewScrollV");
    bar->setValue(bar->maximum());
    EXPECT_EQ(t.zoomed()->scroll().y(), 513 - t.view()->height());
    EXPECT_EQ(differenceFromGrid(t, 16), "") << "scrolled to the bottom";
    t.trigger("mnuZoomFit");
    EXPECT_EQ(t.cellPx(), 10);
    EXPECT_EQ(differenceFromGrid(t, 10), "");
}

TEST(ZoomedView, AClickAtZoomSixteenPaintsTheCellUnderIt) {
    Window t;
    t.e().colours.PicMseColor = RGB(255, 0, 0);
    t.trigger("mnuZoomIn");
    t.trigger("mnuZoomIn");
    ASSERT_EQ(t.cellPx(), 16);
    auto* h = t.find<QScrollBar>("viewScrollH");
    auto* v = t.find<QScrollBar>("viewScrollV");
    h->setValue(0);
    v->setValue(0);
    // Cell (5, 7) lies from (80, 112) to (95, 127); its far corner too.
    for (const QPoint at : {QPoint(88, 120), QPoint(95, 127)}) {
        QTest::mouseClick(t.view(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(t.e().surfaces.picReal.Point(5, 7), RGB(255, 0, 0));
        EXPECT_EQ(t.e().surfaces.picReal.Point(6, 7), patternColour(6, 7));
        EXPECT_EQ(t.e().surfaces.picReal.Point(5, 8), patternColour(5, 8));
        t.trigger("MnuEditOpts_0");
    }
    // Scrolled, the same place on the widget is another cell.
    h->setValue(32);
    v->setValue(16);
    QTest::mouseClick(t.view(), Qt::LeftButton, Qt::NoModifier, QPoint(88, 120));
    EXPECT_EQ(t.e().surfaces.picReal.Point(7, 8), RGB(255, 0, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(88, 120), t.view()->mapToGlobal(QPointF(88, 120)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(t.view(), &move);
    EXPECT_EQ(t.find<QLineEdit>("TextX")->text(), "8");
    EXPECT_EQ(t.find<QLineEdit>("TextY")->text(), "9");
}

// Every pixel of cell (c, r)'s interior at z pixels a cell, unscrolled.
std::string interiorOf(const QImage& shot, int c, int r, int z, Colour colour) {
    const QRgb want = qRgb(redOf(colour), greenOf(colour), blueOf(colour)) & 0xFFFFFF;
    for (int y = r * z + 1; y < (r + 1) * z; ++y)
        for (int x = c * z + 1; x < (c + 1) * z; ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != want)
                return "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") at (" +
                       std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       QColor(shot.pixel(x, y)).name().toStdString();
    return "";
}

// What the tools draw into the view while a gesture goes on, and the
// overlays above it, show at the zoom in whole cells.
TEST(ZoomedView, DrawingsAndOverlaysFollowTheZoom) {
    Window t;
    constexpr Colour Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), Green = RGB(0, 160, 0);
    t.e().colours.PicMseColor = Red;
    t.trigger("mnuZoomIn");
    t.trigger("mnuZoomIn");
    ASSERT_EQ(t.cellPx(), 16);
    t.find<QScrollBar>("viewScrollH")->setValue(0);
    t.find<QScrollBar>("viewScrollV")->setValue(0);

    // A pencil stroke under way: its cells show before the release.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent ev(type, at, t.view()->mapToGlobal(at),
                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                       Qt::NoModifier);
        QApplication::sendEvent(t.view(), &ev);
    };
    send(QEvent::MouseButtonPress, {88, 120}, Qt::LeftButton);
    send(QEvent::MouseMove, {104, 120}, Qt::LeftButton);
    QImage shot = t.shown();
    EXPECT_EQ(interiorOf(shot, 5, 7, 16, Red), "");
    EXPECT_EQ(interiorOf(shot, 6, 7, 16, Red), "");
    EXPECT_EQ(interiorOf(shot, 7, 7, 16, patternColour(7, 7)), "");
    send(QEvent::MouseButtonRelease, {104, 120}, Qt::NoButton);

    // A floating paste at the top-left cells.
    t.clipboard.content = Bitmap(2, 1, Blue);
    t.clipboard.content->at(1, 0) = Green;
    t.w.sync(); // the window learns of the picture on the clipboard
    t.trigger("MnuEditOpts_5");
    ASSERT_TRUE(t.e().paste.PasteFloating);
    shot = t.shown();
    EXPECT_EQ(interiorOf(shot, 0, 0, 16, Blue), "");
    EXPECT_EQ(interiorOf(shot, 1, 0, 16, Green), "");
    // Its marquee, 24 units wide, ends 3 units into cell 2 (as at 100 %):
    // cell 3 is untouched.
    EXPECT_EQ(interiorOf(shot, 3, 0, 16, patternColour(3, 0)), "");
    t.trigger("MnuEditOpts_9"); // Cancel Select drops the floating picture

    // A selection of cells (2, 2) to (4, 3): the selection overlay shows
    // their pixels, and the marquee's inverted dots lie one pixel outside,
    // on column 31 (the last of cell 1) and never on the cells.
    t.find<QToolButton>("Toolbar1_Button6")->click();
    ASSERT_TRUE(t.e().tools.SelectTool);
    send(QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton);
    send(QEvent::MouseMove, {72, 56}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {72, 56}, Qt::NoButton);
    ASSERT_TRUE(t.e().overlays.picMove.visible);
    shot = t.shown();
    const Bitmap image = t.e().surfaces.picReal.image();
    for (int r = 2; r <= 3; ++r)
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(interiorOf(shot, c, r, 16, image.at(c, r)), "");
    int inverted = 0;
    for (int y = 32; y < 64; ++y)
        inverted += (shot.pixel(31, y) & 0xFFFFFF) != (expectedAt(image, 31, y, 16) & 0xFFFFFF);
    EXPECT_GT(inverted, 4) << "the marquee's left edge";
}

TEST(ZoomedView, KeysAndTheWheelWithCtrlZoom) {
    Window t;
    QTest::keyClick(&t.w, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 12);
    QTest::keyClick(&t.w, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 16);
    QTest::keyClick(&t.w, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 12);
    QTest::keyClick(&t.w, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 10);

    auto wheel = [&](int angle, Qt::KeyboardModifiers mods) {
        const QPointF at(100, 100);
        QWheelEvent ev(at, t.view()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                       mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(t.view(), &ev);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 12);
    // The view point under the pointer stays under it: unit 100 at 10 px a
    // cell is at screen 120 at 12.
    EXPECT_EQ(t.zoomed()->scroll(), QPoint(20, 20));
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 8);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 8) << "half a notch is not yet a step";
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(t.cellPx(), 10);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(t.cellPx(), 10) << "the wheel alone does not zoom";
}

TEST(ZoomedView, TheWindowGrowsTheViewAndKeepsWholeCells) {
    Window t;
    const QSize smallest = t.w.size();
    t.w.resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(t.w.size(), smallest) << "the smallest layout is the smallest window";
    t.w.resize(smallest + QSize(320, 320));
    QApplication::processEvents();
    EXPECT_EQ(t.cellPx(), 20) << "641 pixels of room: 20 a cell";
    EXPECT_EQ(t.view()->geometry(), QRect(64, 8, 641, 641));
    EXPECT_EQ(differenceFromGrid(t, 20), "");
    // The controls right of the view move right, those below it move down.
    EXPECT_EQ(t.find("picBasic")->geometry(), QRect(392 + 320, 8, 150, 114));
    EXPECT_EQ(t.find("picReal")->geometry(), QRect(392 + 320, 323, 32, 32));
    EXPECT_EQ(t.find("TextX")->geometry(), QRect(80, 336 + 320, 33, 19));
    EXPECT_EQ(t.find("Toolbar1")->geometry(), QRect(8, 8, 48, 136));

    // A room that is not a whole number of cells: the view keeps whole cells
    // and leaves the rest.
    t.w.resize(smallest + QSize(100, 47));
    QApplication::processEvents();
    EXPECT_EQ(t.cellPx(), 11);
    EXPECT_EQ(t.view()->geometry(), QRect(64, 8, 353, 353));
    EXPECT_EQ(differenceFromGrid(t, 11), "");

    t.w.resize(smallest);
    QApplication::processEvents();
    EXPECT_EQ(t.cellPx(), 10);
    EXPECT_EQ(t.view()->geometry(), QRect(64, 8, 321, 321));

    t.w.showMaximized();
    QApplication::processEvents();
    QTest::qWait(50);
    const int z = t.cellPx();
    EXPECT_GE(z, 10);
    EXPECT_EQ(t.view()->width(), 32 * z + 1);
    EXPECT_EQ(differenceFromGrid(t, z), "");
}

TEST(ZoomedView, ShowGridAndTheCheckerboardChangeOnlyTheShowing) {
    Window t;
    const Bitmap view = t.e().surfaces.picContainer.image();
    const Bitmap image = t.e().surfaces.picReal.image();
    QAction* grid = t.find<QAction>("mnuShowGrid");
    QAction* checker = t.find<QAction>("mnuShowCheckerboard");
    EXPECT_TRUE(grid->isCheckable() && grid->isChecked());
    EXPECT_TRUE(checker->isCheckable() && !checker->isChecked());

    grid->trigger();
    QApplication::processEvents();
    EXPECT_EQ(GetSetting(ShowGridKey), "0");
    EXPECT_EQ(t.view()->size(), QSize(320, 320)) << "ten pixels a cell and no lines";
    EXPECT_EQ(firstDifference(t.shown(), 10, {},
                              [&](int x, int y) {
                                  const Colour c = image.at(x / 10, y / 10);
                                  return qRgb(redOf(c), greenOf(c), blueOf(c));
                              }),
              "");

    grid->trigger();
    checker->trigger();
    QApplication::processEvents();
    EXPECT_EQ(GetSetting(ShowCheckerboardKey), "1");
    // Cell (3, 4) holds TransparentColor: its 9 x 9 interior shows four
    // checks, light at top-left and bottom-right; everything else is as ever.
    const QImage shot = t.shown();
    for (int y = 0; y <= 320; ++y)
        for (int x = 0; x <= 320; ++x) {
            QRgb want = expectedAt(image, x, y, 10);
            if (x / 10 == 3 && y / 10 == 4 && x % 10 != 0 && y % 10 != 0) {
                const bool dark = ((x % 10 - 1) * 2 / 9 + (y % 10 - 1) * 2 / 9) % 2 == 1;
                want = dark ? qRgb(204, 204, 204) : qRgb(255, 255, 255);
            }
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << ", " << y;
        }
    EXPECT_EQ(t.e().surfaces.picContainer.image(), view) << "the view's own pixels stay";

    // A new window, over the same settings store, starts with the looks kept.
    FrmMain again(t.dialogs, t.clipboard);
    EXPECT_TRUE(again.findChild<QAction*>("mnuShowCheckerboard")->isChecked());
    EXPECT_TRUE(again.findChild<QAction*>("mnuShowGrid")->isChecked());
    EXPECT_TRUE(again.findChild<ViewWidget*>("picContainer")->look().checker);
}

} // namespace

// The capture window with real widgets. Run also with QT_SCALE_FACTOR=2: every
// expectation is in screen pixels and must hold at any scale.
#include "app/ui/frm_grab.h"
#include "app/ui/frm_main.h"
#include "history/undo_commands.h"
#include "support/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Window : MainWindow {
    // Goes up each time the callback that open() hands to the capture window runs.
    int captures = 0;
};

QScreen* screen() {
    return QGuiApplication::primaryScreen();
}
double scale() {
    return screen()->devicePixelRatio();
}

// A snapshot of the whole screen whose every pixel says where it is.
QRgb where(int x, int y) {
    // Red and green hold the low bytes of x and y, and blue holds the high parts of both. Pixel
    // (300, 260) gives red 44, green 4 and blue 1 * 16 + 1 = 17. Colours are unique while x and y
    // are below 4096.
    return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
}
QImage pattern() {
    // geometry() is in logical units, so it is multiplied by the scale to get one image pixel for
    // each screen pixel.
    const QSize size = screen()->geometry().size() * scale();
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, where(x, y));
    return img;
}
Colour colourOf(QRgb c) {
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Mouse events at a screen pixel of the capture window.
QPointF logical(int px, int py) {
    // Must stay fractional: at scale 2, screen pixel 101 is at 50.5, and rounding would put the
    // pointer on a neighbouring pixel.
    return QPointF(px / scale(), py / scale());
}
void send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    // Qt's buttons() includes the button on its press but no longer on its release, so only a
    // press reports it as held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent ev(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
void clickAt(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    // The move comes first, as with a real mouse, so the window knows the pointer's place before
    // the press.
    send(w, QEvent::MouseMove, at, Qt::NoButton);
    send(w, QEvent::MouseButtonPress, at, button);
    send(w, QEvent::MouseButtonRelease, at, button);
}

// The QPointer turns null when the window is deleted, which closes() relies on. The callback
// refers to t, so t must outlive the capture window.
QPointer<FrmGrab> open(Window& t, const QImage& shot) {
    QPointer<FrmGrab> g = new FrmGrab(
        t.e(), [&t] { ++t.captures; }, &t.w);
    g->showSnapshot(shot, screen());
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(g));
    return g;
}

// Chooses an item of the pop-up menu, which closes as it does for the user.
void choose(FrmGrab* g, const char* item) {
    QMenu* menu = g->popupMenu();
    // A failure here leaves only choose(); the calling test goes on.
    ASSERT_TRUE(menu->isVisible()) << item;
    menu->hide();
    menu->findChild<QAction*>(item)->trigger();
}

bool closes(QPointer<FrmGrab>& g) {
    // A deleteLater() is normally carried out by an event loop, which these tests do not run, so
    // the pending deletions are forced here. A false result shows that the window was not due for
    // deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return g.isNull();
}

TEST(FrmGrab, ControlsAndMenuCarryTheirNames) {
    Window t;
    QPointer<FrmGrab> g = open(t, pattern());
    EXPECT_EQ(g->objectName(), "frmGrab");
    EXPECT_TRUE(g->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(g->geometry(), screen()->geometry());
    QStringList items;
    for (QAction* a : g->popupMenu()->actions())
        items << a->objectName() + "=" + a->text();
    EXPECT_EQ(items, (QStringList{"mnuPopupSave=&Capture", "mnuPopupReselect=&Reselect",
                                  "mnuPopupAbort=&Abort"}));
    EXPECT_EQ(g->popupMenu()->objectName(), "mnuPopup");
    g->close();
}

TEST(FrmGrab, ThePointerAt100By60CapturesColumns68To99AndRows28To59) {
    Window t;
    const QImage shot = pattern();
    const Bitmap before = t.e().surfaces.picReal.image();
    QPointer<FrmGrab> g = open(t, shot);
    // The right button is used here and the left one in the other tests, so both are seen to take
    // the block.
    clickAt(g, logical(100, 60), Qt::RightButton);
    choose(g, "mnuPopupSave");

    // The block lies up and left of the pointer and leaves out the pointer's own pixel: 100 - 32 =
    // 68 to 99 across, and 60 - 32 = 28 to 59 down.
    Bitmap expected(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            expected.at(x, y) = colourOf(where(68 + x, 28 + y));
    EXPECT_EQ(t.e().surfaces.picReal.image(), expected);
    EXPECT_TRUE(t.e().document.ImageModified);
    EXPECT_EQ(t.captures, 1);
    EXPECT_TRUE(closes(g));
    // One step must bring back the whole earlier picture, so a capture is a single entry in the
    // history.
    UndoStep(t.e());
    EXPECT_EQ(t.e().surfaces.picReal.image(), before);
}

TEST(FrmGrab, TheSnapshotIsShownPixelForPixelUnderAnInvertedSquare) {
    Window t;
    const QImage shot = pattern();
    QPointer<FrmGrab> g = open(t, shot);
    send(g, QEvent::MouseMove, logical(100, 60), Qt::NoButton);
    QImage shown = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), shot.size());
    // The XOR flips the three colours and leaves alpha alone. At (68, 28) the snapshot has (68,
    // 28, 0), so the inverted pixel is (187, 227, 255).
    auto inverted = [&](int x, int y) { return shown.pixel(x, y) == (where(x, y) ^ 0xFFFFFF); };
    // Dotted: the corner and every other pixel along the top.
    EXPECT_TRUE(inverted(68, 28));
    EXPECT_FALSE(inverted(69, 28));
    EXPECT_TRUE(inverted(70, 28));
    // Which pixel of the dotted line falls at the far corner is left open; one of the last two
    // must be inverted.
    EXPECT_TRUE(inverted(99, 59) || inverted(98, 59));
    // One point just left of the square, one inside it, the pointer's own pixel and one far away:
    // none of them may be changed.
    for (const QPoint p : {QPoint(67, 28), QPoint(80, 40), QPoint(100, 60), QPoint(5, 5)})
        EXPECT_EQ(shown.pixel(p), where(p.x(), p.y())) << p.x() << ", " << p.y();

    // Taken: a solid frame one pixel outside the block, the block unchanged.
    send(g, QEvent::MouseButtonPress, logical(100, 60), Qt::LeftButton);
    send(g, QEvent::MouseButtonRelease, logical(100, 60), Qt::LeftButton);
    g->popupMenu()->hide();
    shown = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The frame is 34 pixels long, the block's 32 and one at each end. i runs over columns 67 to
    // 100 on row 27, and i - 40 gives rows 27 to 60 on column 67.
    for (int i = 67; i <= 100; ++i) {
        EXPECT_TRUE(inverted(i, 27)) << i;
        EXPECT_TRUE(inverted(67, i - 40)) << i;
    }
    // These opposite corners belong to the block itself. The first was inverted by the dotted
    // square and must now show the snapshot again.
    EXPECT_EQ(shown.pixel(68, 28), where(68, 28));
    EXPECT_EQ(shown.pixel(99, 59), where(99, 59));
    g->close();
}

TEST(FrmGrab, AbortEscapeAndReselectChangeNothing) {
    Window t;
    Editor& e = t.e();
    const Bitmap before = e.surfaces.picReal.image();
    const std::size_t states = e.history.undoSize();

    QPointer<FrmGrab> g = open(t, pattern());
    clickAt(g, logical(200, 150));
    choose(g, "mnuPopupReselect");
    EXPECT_FALSE(g->state().Picture1.visible);
    EXPECT_FALSE(g->state().Shape1.visible);
    clickAt(g, logical(300, 150));
    // Dismissing the menu keeps the block and the window.
    g->popupMenu()->hide();
    EXPECT_TRUE(g->state().Picture1.visible);
    EXPECT_FALSE(closes(g));
    // A click after the menu was dismissed must bring it up again, since choose() requires it to
    // be visible.
    clickAt(g, logical(300, 150));
    choose(g, "mnuPopupAbort");
    EXPECT_TRUE(closes(g));

    g = open(t, pattern());
    clickAt(g, logical(200, 150));
    // The menu goes first so that Escape is meant for the capture window and not for the menu.
    g->popupMenu()->hide();
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_TRUE(closes(g));

    // Checked once for both ways out, so neither Abort nor Escape may leave a trace in the picture
    // or the history.
    EXPECT_EQ(e.surfaces.picReal.image(), before);
    EXPECT_EQ(e.history.undoSize(), states);
    EXPECT_FALSE(e.document.ImageModified);
    EXPECT_EQ(t.captures, 0);
}

TEST(FrmGrab, CaptureFromScreenTakesTheEditorAsItWasOnScreen) {
    if (scale() != 1)
        GTEST_SKIP() << "the offscreen platform grabs its screen without the scale factor; "
                        "the scaled grab is tested on a real X server";
    Window t;
    auto* cmdGrab = t.w.findChild<QPushButton*>("cmdGrab");
    ASSERT_TRUE(cmdGrab->isEnabled());
    QWidget* picReal = t.w.findChild<QWidget*>("picReal");
    // Copied before the capture, because the capture replaces this same picture.
    const Bitmap sample = t.e().surfaces.picReal.image();
    QTest::mouseClick(cmdGrab, Qt::LeftButton);
    QPointer<FrmGrab> g = t.w.findChild<FrmGrab*>("frmGrab");
    // If no capture window came up, the failure shows the last message the editor gave.
    ASSERT_TRUE(g) << (t.dialogs.shown.empty() ? "" : t.dialogs.shown.back().text);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));

    // The pointer at picReal's bottom-right corner: the block ends there.
    const QPoint corner = g->mapFromGlobal(picReal->mapToGlobal(QPoint(32, 32)));
    const int px = int(std::lround(corner.x() * scale()));
    const int py = int(std::lround(corner.y() * scale()));
    clickAt(g, logical(px, py));
    choose(g, "mnuPopupSave");
    EXPECT_TRUE(closes(g));

    // Each screen pixel shows the image pixel under it.
    const QPoint origin = picReal->mapToGlobal(QPoint(0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Goes back from a screen pixel to the image pixel drawn there. At scale 1, px - 32 is
            // picReal's left edge, so ix equals x and the capture must equal the sample.
            const int ix = int(std::floor((px - 32 + x) / scale())) - origin.x();
            const int iy = int(std::floor((py - 32 + y) / scale())) - origin.y();
            ASSERT_EQ(t.e().surfaces.picReal.Point(x, y), sample.at(ix, iy)) << x << ", " << y;
        }
}

} // namespace

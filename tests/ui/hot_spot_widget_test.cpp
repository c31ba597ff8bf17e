// Set Cursor Hot Spot and Export X Cursor in the real main window: the click
// in the view, the marker over both views, the menu items' states and the
// files written.
#include "app/hot_spot_commands.h"
#include "app/ui/frm_main.h"
#include "codec/xcursor/xcursor_writer.h"
#include "iconfile/icon_test_files.h"
#include "support/main_window.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testicons;

namespace {

struct Window : MainWindow {
    Window() : MainWindow({.ownFolder = true}) {}
    // Runs Set Cursor Hot Spot, answering OK and clicking the view at `at`.
    void pickHotSpot(QPoint at) {
        dialogs.answers.push_back(Answer::Ok);
        QWidget* view = find("picContainer");
        QTimer::singleShot(
            0, [view, at] { QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at); });
        find<QAction>("mnuHotSpot")->trigger();
    }
    // What a widget shows, in its own pixels.
    QImage shown(const char* name) {
        QWidget* widget = find(name);
        return widget->grab().toImage().scaled(widget->size());
    }
};

TEST(HotSpotWidgets, PickACellSeeTheMarkerSaveTheStandardCursor) {
    Window t;
    QAction* clear = t.find<QAction>("mnuClearHotSpot");
    EXPECT_FALSE(clear->isEnabled());
    const Bitmap pixels = t.e().surfaces.picReal.image();

    // A turn first, so there is something to undo.
    t.find<QAction>("mnuRotateLeft")->trigger();
    t.e().document.ImageModified = false;
    const Bitmap turned = t.e().surfaces.picReal.image();
    ASSERT_NE(turned, pixels);

    const QImage viewBefore = t.shown("picContainer");
    const QImage realBefore = t.shown("picReal");
    t.pickHotSpot(QPoint(75, 125)); // cell (7, 12)
    EXPECT_EQ(t.e().document.CursorHotSpot, (HotSpot{7, 12}));
    EXPECT_TRUE(t.e().document.ImageModified);
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(t.e().surfaces.picReal.image(), turned)
        << "the marker is never drawn into the pixels";

    // The marker shows over the cell in the zoomed view and round the pixel
    // at actual size, and nowhere else.
    const QImage view = t.shown("picContainer");
    const QImage real = t.shown("picReal");
    EXPECT_NE(view.pixel(75, 125), viewBefore.pixel(75, 125));
    EXPECT_NE(view.pixel(71, 121), viewBefore.pixel(71, 121));
    EXPECT_EQ(view.pixel(45, 125), viewBefore.pixel(45, 125));
    EXPECT_NE(real.pixel(6, 12), realBefore.pixel(6, 12));
    EXPECT_NE(real.pixel(7, 13), realBefore.pixel(7, 13));
    EXPECT_EQ(real.pixel(3, 3), realBefore.pixel(3, 3));

    // Undo takes the turn back and leaves the hot spot.
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.e().surfaces.picReal.image(), pixels);
    EXPECT_EQ(t.e().document.CursorHotSpot, (HotSpot{7, 12}));

    const std::string cursor = t.file("pointer.cur");
    t.dialogs.saves.push_back(FileChoice{cursor, 5});
    t.find<QAction>("mnuSave")->trigger();
    const Bytes f = readBytes(cursor);
    ASSERT_EQ(f.size(), 3262u);
    EXPECT_EQ(u16(f, at::Type), 2);
    EXPECT_EQ(u16(f, at::EntryPlanes), 7);
    EXPECT_EQ(u16(f, at::EntryBitCount), 12);
    EXPECT_FALSE(t.e().document.ImageModified);

    // Clearing takes the marker away again.
    const QImage marked = t.shown("picContainer");
    const QImage realMarked = t.shown("picReal");
    clear->trigger();
    EXPECT_FALSE(t.e().document.CursorHotSpot);
    EXPECT_FALSE(clear->isEnabled());
    const QImage cleared = t.shown("picContainer");
    const QImage realCleared = t.shown("picReal");
    EXPECT_NE(cleared.pixel(75, 125), marked.pixel(75, 125));
    EXPECT_EQ(cleared.pixel(45, 125), marked.pixel(45, 125));
    EXPECT_NE(realCleared.pixel(6, 12), realMarked.pixel(6, 12));
    EXPECT_EQ(realCleared.pixel(7, 12), realMarked.pixel(7, 12));
}

TEST(HotSpotWidgets, EscapeOnTheQuestionSetsNothing) {
    Window t;
    t.dialogs.answers.push_back(Answer::Cancel); // what Escape answers
    t.find<QAction>("mnuHotSpot")->trigger();
    EXPECT_FALSE(t.e().document.CursorHotSpot);
    EXPECT_FALSE(t.e().pick.PixelPickPending);
    EXPECT_FALSE(t.e().document.ImageModified);
}

TEST(HotSpotWidgets, ExportXCursorFromTheFileMenu) {
    Window t;
    QAction* item = t.find<QAction>("mnuExportXCursor");
    EXPECT_EQ(item->text(), "Export &X Cursor...");
    t.pickHotSpot(QPoint(315, 5)); // cell (31, 0)
    const std::string path = t.file("theme-pointer");
    t.dialogs.saves.push_back(FileChoice{path, 1});
    item->trigger();
    EXPECT_EQ(readBytes(path), xcursorBytes(t.e().surfaces.picReal.image(), {31, 0}));
}

} // namespace

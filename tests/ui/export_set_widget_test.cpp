// File > Export Icon Set in the real main window, and its dialog: the kinds,
// the size boxes with their defaults, the preview at actual pixels and OK
// only with a size chosen.
#include "app/ui/export_set_dialog.h"
#include "iconfile/export_set.h"
#include "iconfile/icon_test_files.h"
#include "platform/qt/qt_dialogs.h"
#include "support/main_window.h"
#include "support/when_modal.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testicons;

namespace {

// Checked boxes, smallest size first.
std::vector<int> checkedIn(const ExportSetDialog& d) {
    std::vector<int> sizes;
    for (const int size : ExportSetSizes) {
        auto* box = d.findChild<QCheckBox*>(QString("chkSize%1").arg(size));
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one, so a missing box is reported here and then skipped.
        EXPECT_NE(box, nullptr) << size;
        if (box != nullptr && box->isChecked())
            sizes.push_back(size);
    }
    return sizes;
}

// The top-left quarter is transparent, the bottom-right blue and the other two red, so a few
// sampled pixels are enough to tell where the picture lies.
Bitmap quarters() {
    Bitmap b(32, 32, RGB(200, 30, 40));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            b.at(x, y) = TransparentColor;
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < 32; ++x)
            b.at(x, y) = RGB(10, 20, 250);
    return b;
}

TEST(ExportSetWidgets, TheMenuItemFollowsExportXCursorAndWritesTheSet) {
    MainWindow t({.ownFolder = true});
    QAction* item = t.find<QAction>("mnuExportIconSet");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Export &Icon Set...") << "S is Save As's";
    const QList<QAction*> file = t.find<QMenu>("mnuFile")->actions();
    const qsizetype at = file.indexOf(t.find<QAction>("mnuExportXCursor"));
    // indexOf gives -1 for an action that is not in the menu, and the comparison below would then
    // look at the first entry. value() yields null past the end, so a missing successor fails the
    // test without a bad read.
    ASSERT_GE(at, 0);
    EXPECT_EQ(file.value(at + 1), item);

    const std::string path = t.file("set.ico");
    // Both answers are queued before the trigger, because the command asks for them while it runs:
    // the kind and sizes, and the file to write.
    t.dialogs.iconSets.push_back(IconSetChoice{OutputKind::IconSet, {16, 32, 64}});
    t.dialogs.saves.push_back(FileChoice{path, 1});
    const std::string caption = t.e().document.Caption;
    item->trigger();
    const Bytes f = readBytes(path);
    // An icon file starts with a six-byte header whose last two bytes hold the number of images,
    // here 3 for 16, 32 and 64.
    ASSERT_GE(f.size(), 6u);
    EXPECT_EQ(u16(f, 4), 3);
    // Exporting a set is not a save: the document keeps its caption and is not marked as changed.
    EXPECT_EQ(t.e().document.Caption, caption);
    EXPECT_EQ(t.w.windowTitle().toStdString(), caption);
    EXPECT_FALSE(t.e().document.ImageModified);
}

TEST(ExportSetWidgets, TheDialogShowsEachKindsSizesAndWantsOneForOk) {
    MainWindow t({.ownFolder = true}); // for its settings folder
    const IconSetRequest request = exportSetRequest(t.e().document, quarters());
    ExportSetDialog d(request);
    // A child widget counts as visible only once its window is shown, so the checks on the note
    // depend on this call.
    d.show();
    auto* ok = d.findChild<QPushButton*>("cmdOK");
    auto* note = d.findChild<QLabel*>("lblHotSpot");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(d.findChild<QCheckBox*>("chkSize20")->text(), "20 x 20 (not exact)");
    EXPECT_EQ(d.findChild<QCheckBox*>("chkSize96")->text(), "96 x 96 (exact)");

    EXPECT_TRUE(d.findChild<QRadioButton*>("optIcon")->isChecked());
    EXPECT_EQ(checkedIn(d), (std::vector<int>{16, 24, 32, 48, 64, 256}));
    EXPECT_FALSE(note->isVisible()) << "an icon has no hot spot";
    EXPECT_TRUE(ok->isEnabled());

    d.findChild<QRadioButton*>("optCursor")->click();
    // Each kind has its own default sizes, so choosing another radio button changes the ticks.
    EXPECT_EQ(checkedIn(d), (std::vector<int>{32, 48, 64, 96, 128}));
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains("centre, (16, 16)"));
    d.findChild<QRadioButton*>("optXCursor")->click();
    EXPECT_EQ(checkedIn(d), (std::vector<int>{24, 32, 48, 64, 96}));

    // Every box cleared: no OK. One box again: OK, and that is the choice.
    for (const int size : ExportSetSizes)
        d.findChild<QCheckBox*>(QString("chkSize%1").arg(size))->setChecked(false);
    EXPECT_FALSE(ok->isEnabled());
    d.findChild<QCheckBox*>("chkSize32")->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(d.choice(), (IconSetChoice{OutputKind::XCursor, {32}}));

    // The preview holds the 32 x 32 image at its own pixels, the transparent
    // quarter in the editor's grey.
    QWidget* preview = d.findChild<QWidget*>("picSetPreview");
    ASSERT_NE(preview, nullptr);
    // On a high-density screen the grabbed image has more pixels than the widget has units.
    // Scaling it back makes the coordinates below match the widget's.
    const QImage shown = preview->grab().toImage().scaled(preview->size());
    ASSERT_EQ(preview->width(), 8 + 32 + 8);
    // The 32-pixel image sits 8 pixels above the bottom edge, so its first row is at height - 40.
    const int top = preview->height() - 8 - 32;
    EXPECT_EQ(QColor(shown.pixel(8 + 3, top + 3)), QColor(197, 197, 197));
    EXPECT_EQ(QColor(shown.pixel(8 + 20, top + 3)), QColor(200, 30, 40));
    EXPECT_EQ(QColor(shown.pixel(8 + 31, top + 31)), QColor(10, 20, 250));
    // Column 32 is the first one to the right of the image; blue there would mean that the picture
    // was stretched.
    EXPECT_NE(QColor(shown.pixel(8 + 32, top + 31)), QColor(10, 20, 250)) << "not enlarged";

    // Back to the icon: its sizes as they were; the cursor's edits stay too.
    d.findChild<QRadioButton*>("optIcon")->click();
    EXPECT_EQ(checkedIn(d), (std::vector<int>{16, 24, 32, 48, 64, 256}));
    d.findChild<QRadioButton*>("optXCursor")->click();
    // Only 32 was left ticked for this kind before the switch to the icon and back, so the edit
    // has to be remembered for each kind.
    EXPECT_EQ(checkedIn(d), (std::vector<int>{32}));
}

TEST(ExportSetWidgets, TheQtAnswerIsTheDialogsChoice) {
    MainWindow t({.ownFolder = true});
    QtDialogs dialogs;
    IconSetRequest request = exportSetRequest(t.e().document, quarters());
    request.kind = OutputKind::CursorSet;
    // Prepares what happens once the dialog is open. It has to be called before chooseIconSet,
    // which does not return until the dialog is closed.
    auto answer = [](bool accept) {
        whenModal<ExportSetDialog>([accept](ExportSetDialog& d) {
            // 128 is ticked by default for a cursor, so this click clears it and leaves 32, 48, 64
            // and 96.
            d.findChild<QCheckBox*>("chkSize128")->click();
            if (accept)
                d.findChild<QPushButton*>("cmdOK")->click();
            else
                d.reject();
        });
    };
    answer(true);
    EXPECT_EQ(dialogs.chooseIconSet(request),
              (IconSetChoice{OutputKind::CursorSet, {32, 48, 64, 96}}));
    answer(false);
    // The box was clicked this time too, but a rejected dialog gives no choice at all, not the
    // edited one.
    EXPECT_EQ(dialogs.chooseIconSet(request), std::nullopt);
}

} // namespace

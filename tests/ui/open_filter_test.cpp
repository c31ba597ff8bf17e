// The Open dialog's filter in Qt's file dialog: its texts show exactly as
// given, and each lists the files of its patterns.
#include "import/extract.h"
#include "import/open.h"
#include "platform/qt/qt_dialogs.h"
#include "support/file_dialog_request.h"
#include "support/when_modal.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

// The names the dialog lists once its folder is read.
std::set<QString> listedNames(QFileDialog& d, std::size_t expected) {
    auto* model = d.findChild<QFileSystemModel*>();
    std::set<QString> names;
    if (model == nullptr)
        return names;
    (void)QTest::qWaitFor(
        [&] {
            names.clear();
            const QModelIndex folder = model->index(d.directory().path());
            for (int row = 0; row < model->rowCount(folder); ++row) {
                const QModelIndex i = model->index(row, 0, folder);
                // Files the filter leaves out are kept in the model but hidden.
                if (model->flags(i) & Qt::ItemIsEnabled)
                    names.insert(model->fileName(i));
            }
            return names.size() == expected;
        },
        5000);
    return names;
}

TEST(OpenFilter, TextsAsGivenAndEachListsItsFiles) {
    QTemporaryDir dir;
    for (const char* name :
         {"a.ico", "b.cur", "c.bmp", "d.jpg", "e.gif", "f.wmf", "g.png", "h.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList texts;
    std::set<QString> icons, pictures, pngAndJpeg, all;
    whenModal<QFileDialog>([&](QFileDialog& d) {
        auto* types = d.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i)
            texts << types->itemText(i);
        icons = listedNames(d, 2);
        // As a user's choice in the list: the index, then the signals.
        auto choose = [types](int i) {
            types->setCurrentIndex(i);
            emit types->activated(i);
            emit types->textActivated(types->currentText());
        };
        choose(1);
        pictures = listedNames(d, 4);
        choose(2);
        pngAndJpeg = listedNames(d, 2);
        choose(3);
        all = listedNames(d, 8);
        d.reject();
    });
    QtDialogs dialogs;
    EXPECT_FALSE(dialogs.openFile(fileDialogRequest(OpenFilter, 1, dir.path().toStdString(), "")));
    EXPECT_EQ(texts, QStringList({"Icons (*.ico;*.cur)", "Images (*.bmp;*.jpg;*gif;*wmf)",
                                  "PNG and JPEG pictures (*.png;*.jpg;*.jpeg)", "All files (*)"}));
    EXPECT_EQ(icons, (std::set<QString>{"a.ico", "b.cur"}));
    EXPECT_EQ(pictures, (std::set<QString>{"c.bmp", "d.jpg", "e.gif", "f.wmf"}));
    EXPECT_EQ(pngAndJpeg, (std::set<QString>{"d.jpg", "g.png"}));
    EXPECT_EQ(all.size(), 8u);
}

// Extract is for programs, and programs here have no extension: its "*.*"
// lists every file, as it does where every name has one.
TEST(OpenFilter, ExtractListsFilesWithoutAnExtension) {
    QTemporaryDir dir;
    for (const char* name : {"tool", "a.ico", "libx.so.1", ".hidden-not"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::set<QString> listed;
    whenModal<QFileDialog>([&](QFileDialog& d) {
        listed = listedNames(d, 3);
        d.reject();
    });
    QtDialogs dialogs;
    EXPECT_FALSE(
        dialogs.openFile(fileDialogRequest(ExtractFilter, 1, dir.path().toStdString(), "")));
    EXPECT_EQ(listed, (std::set<QString>{"a.ico", "libx.so.1", "tool"}));
}

TEST(OpenFilter, FiltersThatQtReadsStayAsTheyAre) {
    EXPECT_EQ(toQtFilters(ExtractFilter), QStringList({"All Files (*.*)"}));
    EXPECT_EQ(toQtFilters("24-bit Icon (*.ico)|*.ico|Cursor (*.cur)|*.cur"),
              QStringList({"24-bit Icon (*.ico)", "Cursor (*.cur)"}));
}

} // namespace

// The real file dialog behind the Dialogs seam, answered by a script that
// types into it as a user would: what it lists, what it refuses, and what it
// carries from one dialog to the next.
#include "app/editor.h"
#include "iconfile/save_as.h"
#include "iconfile/save_filter.h"
#include "import/open.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/settings.h"
#include "support/fakes.h"
#include "support/file_dialog_request.h"
#include "support/when_modal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Types a name into the dialog's name box, which has the focus as when a
// user types, and presses Enter.
void typeName(QFileDialog& d, const QString& name) {
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    d.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Waits until the dialog lists `count` entries of its folder (those that its
// type's patterns let through).
bool listed(QFileDialog& d, int count) {
    auto* model = d.findChild<QFileSystemModel*>();
    if (model == nullptr)
        return false;
    return QTest::qWaitFor(
        [&] { return model->rowCount(model->index(d.directory().path())) == count; }, 5000);
}

// Answers the next message box with OK (or Yes) and keeps its text.
void answerMessage(QString* text) {
    whenModal<QMessageBox>([text](QMessageBox& box) {
        *text = box.text();
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        if (ok == nullptr)
            ok = box.button(QMessageBox::Yes);
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
}

// The names of files in a folder that anyone opened since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) {
        fd_ = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() { close(fd_); }
    std::set<std::string> opened() const {
        std::set<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                if (ev->len > 0 && (ev->mask & IN_ISDIR) == 0)
                    names.insert(ev->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
        return names;
    }

private:
    int fd_ = -1;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(FileDialog, ListsAFolderWithoutReadingItsFilesAndRefusesAPipe) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A picture without an extension: guessing its type from its contents
    // would have to open it.
    writeFile(folder + "/picture", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'));
    writeFile(folder + "/icon.ico", QByteArray(22, '\0'));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0600), 0);
    const OpenWatch watch(folder);

    QtDialogs dialogs;
    QString refusal;
    bool wasListed = false;
    whenModal<QFileDialog>([&](QFileDialog& d) {
        wasListed = listed(d, 1);
        QTest::qWait(50); // let any late icon or type lookups run
        answerMessage(&refusal);
        typeName(d, "pipe");
        typeName(d, "new.ico");
    });
    const auto choice =
        dialogs.saveFile(fileDialogRequest(SaveFilter, 1, folder.toStdString(), "Created"));
    EXPECT_TRUE(wasListed) << "the pipe does not stop the listing";
    EXPECT_EQ(watch.opened(), std::set<std::string>{}) << "types are guessed by name only";
    EXPECT_TRUE(refusal.startsWith("pipe\n")) << refusal.toStdString();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, (folder + "/new.ico").toStdString());
}

TEST(FileDialog, RefusesAReadOnlyFileAndAddsNoExtension) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeFile(folder + "/locked.ico", QByteArray(22, '\0'));
    ASSERT_EQ(chmod(QFile::encodeName(folder + "/locked.ico").constData(), 0444), 0);

    QtDialogs dialogs;
    QString refusal;
    whenModal<QFileDialog>([&](QFileDialog& d) {
        answerMessage(&refusal);
        typeName(d, "locked.ico");
        typeName(d, "plain");
    });
    const auto choice =
        dialogs.saveFile(fileDialogRequest(SaveFilter, 3, folder.toStdString(), "Created"));
    EXPECT_TRUE(refusal.contains("read-only")) << refusal.toStdString();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, (folder + "/plain").toStdString());
    EXPECT_EQ(choice->filterIndex, 3);
}

// An export's dialog carries its title, and adds the kind's extension to a
// name typed without one before it asks about replacing, so the question
// names the file that will be written.
TEST(FileDialog, AnExportsTitleAndExtensionReachTheDialog) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeFile(folder + "/pointer-set.cur", QByteArray(22, '\0'));

    QtDialogs dialogs;
    QString title, question;
    whenModal<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        answerMessage(&question);
        typeName(d, "pointer-set");
    });
    const auto choice = dialogs.saveFile({.filter = "Cursor files (*.cur)|*.cur",
                                          .initDir = folder.toStdString(),
                                          .fileName = "created-set.cur",
                                          .title = "Export Icon Set",
                                          .defaultSuffix = "cur"});
    EXPECT_EQ(title, "Export Icon Set");
    EXPECT_TRUE(question.contains("pointer-set.cur")) << question.toStdString();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, (folder + "/pointer-set.cur").toStdString());

    // The next request without them (Save As) has neither.
    whenModal<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        typeName(d, "plain");
    });
    const auto plain =
        dialogs.saveFile(fileDialogRequest(SaveFilter, 1, folder.toStdString(), "Created"));
    EXPECT_NE(title, "Export Icon Set");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->path, (folder + "/plain").toStdString());
}

TEST(FileDialog, AFolderThatIsGoneIsIgnored) {
    QTemporaryDir kept;
    QtDialogs dialogs;
    QString shownIn;
    auto cancelAndNote = [&](QFileDialog& d) {
        shownIn = d.directory().absolutePath();
        d.reject();
    };
    whenModal<QFileDialog>(cancelAndNote);
    EXPECT_FALSE(dialogs.saveFile(fileDialogRequest(SaveFilter, 1, kept.path().toStdString(), "")));
    EXPECT_EQ(shownIn.toStdString(), kept.path().toStdString());

    QString gone;
    {
        QTemporaryDir removed;
        gone = removed.path();
    }
    ASSERT_FALSE(QFileInfo::exists(gone));
    whenModal<QFileDialog>(cancelAndNote);
    EXPECT_FALSE(dialogs.saveFile(fileDialogRequest(SaveFilter, 1, gone.toStdString(), "")));
    EXPECT_EQ(shownIn.toStdString(), kept.path().toStdString()) << "the last usable folder stays";

    const QString file = kept.path() + "/not-a-folder";
    writeFile(file, "x");
    whenModal<QFileDialog>(cancelAndNote);
    EXPECT_FALSE(dialogs.saveFile(fileDialogRequest(SaveFilter, 1, file.toStdString(), "")));
    EXPECT_EQ(shownIn.toStdString(), kept.path().toStdString());
}

// Save As with only "SaveDir" stored: the dialog opens where the last Open
// left it, with the type of the same number, and the typed name is written
// exactly as typed.
TEST(FileDialog, SaveAsCarriesTheFolderAndTypeOfAnOpenWhenOneSettingIsMissing) {
    QTemporaryDir settings, stored, opened;
    UseSettingsFolder(settings.path().toStdString());
    SaveSetting("SaveDir", stored.path().toStdString() + "/");
    writeFile(opened.path() + "/art.bmp", "BM");

    QtDialogs dialogs;
    MemoryClipboard clipboard;
    RecordingHost host;
    Editor e{dialogs, clipboard, host};

    whenModal<QFileDialog>([&](QFileDialog& d) {
        auto* types = d.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);
        d.selectNameFilter(types->currentText());
        typeName(d, "art.bmp");
    });
    const auto open =
        dialogs.openFile(fileDialogRequest(OpenFilter, 1, opened.path().toStdString(), ""));
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->filterIndex, 2);

    QString shownIn, shownType;
    whenModal<QFileDialog>([&](QFileDialog& d) {
        shownIn = d.directory().absolutePath();
        shownType = d.selectedNameFilter();
        typeName(d, "plain");
    });
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(shownIn.toStdString(), opened.path().toStdString());
    EXPECT_EQ(shownType.toStdString(), "256 Color Icon (*.ico)");
    EXPECT_TRUE(QFileInfo::exists(opened.path() + "/plain"));
    EXPECT_FALSE(QFileInfo::exists(opened.path() + "/plain.ico"));
    EXPECT_EQ(GetSetting("SaveIndex"), "2");
    UseSettingsFolder("");
}

} // namespace

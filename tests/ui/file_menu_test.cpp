// File > Save, File > Recent Files and a file dropped on the window, in the
// real window: the items and their keys, what Save writes, what the list
// shows and opens, and which drops are taken.
#include "iconfile/icon_test_files.h"
#include "import/recent_files.h"
#include "support/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace testicons;

namespace {

namespace fs = std::filesystem;

// The tests compare a recorded message with this whole value, so a change to its text, title or
// buttons fails them.
const Message SavePrompt{"Save Current Edited Icon?", "Save As", Buttons::YesNo};

struct Window : MainWindow {
    Window() : MainWindow({.ownFolder = true}) {}

    // A click of the Draw tool in a cell of the view.
    void stroke(QPoint at) { QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, at); }
    void key(Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(&w, k, m); }
    // The entries of File > Recent Files as the submenu shows them when it
    // opens.
    QList<QAction*> recentEntries() {
        // popup() emits aboutToShow and returns at once, where exec() would block the test. The
        // entries are copied before the menu is hidden, and a caller that wants the current list
        // has to ask again after each open or save.
        QMenu* menu = find<QMenu>("mnuRecentFiles");
        menu->popup(w.mapToGlobal(QPoint(10, 10)));
        const QList<QAction*> entries = menu->actions();
        menu->hide();
        return entries;
    }
    QStringList recentTexts() {
        QStringList texts;
        for (QAction* a : recentEntries())
            texts << a->text();
        return texts;
    }
    // A 16-colour icon in the window's folder.
    std::string icon16(const char* name) {
        // The picture is solid blue, so a later check for blue at a pixel tells that this file was
        // loaded and not something drawn before it.
        const std::string path = file(name);
        writeBytes(path, savedFileBytes(Bitmap(32, 32, RGB(0, 0, 255)), IconType::Icon16));
        return path;
    }
};

// The caller owns the result. Drag events keep only the pointer, so both callers hold it in a
// unique_ptr that outlives the event.
QMimeData* filesData(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

QUrl local(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

// Whether the window takes the drag as it enters.
bool takesDrag(QWidget& w, const QList<QUrl>& urls) {
    const std::unique_ptr<QMimeData> data(filesData(urls));
    QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction | Qt::MoveAction, data.get(),
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    // Qt creates drop events ignored, so true here means that the window accepted this one.
    return enter.isAccepted();
}

// A drop on the window, and the events after it, where the file opens.
void drop(QWidget& w, const QList<QUrl>& urls) {
    const std::unique_ptr<QMimeData> data(filesData(urls));
    QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    // The drop is sent even when the enter was refused, which a real drag would not do. The case
    // with two files therefore tests the drop itself and not only the enter.
    QDropEvent ev(QPointF(200, 150), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &ev);
    // Without this pass over the queue, a caller would look at the window before the file had
    // opened. The mime data is still alive while it runs.
    QCoreApplication::processEvents();
}

TEST(FileMenu, SaveComesBeforeSaveAsAndRecentFilesBeforeExit) {
    Window t;
    QStringList items;
    for (QAction* a : t.find<QMenu>("mnuFile")->actions())
        items << (a->isSeparator() ? "-" : a->text());
    // The whole list is compared, so an added item, a moved separator or a changed access key
    // fails here.
    EXPECT_EQ(items, (QStringList{"&New", "&Open", "-", "Sa&ve", "&Save As", "Export &X Cursor...",
                                  "Export &Icon Set...", "Export &Picture...", "-", "Recent &Files",
                                  "-", "&Exit"}));
    // The exports have no keys of their own.
    for (const char* name : {"mnuExportXCursor", "mnuExportIconSet", "mnuExportPicture"})
        EXPECT_TRUE(t.find<QAction>(name)->shortcuts().isEmpty()) << name;
    // The names mislead: mnuSaveCurrent is Save, and mnuSave is Save As, the one that asks for a
    // file.
    EXPECT_EQ(t.find<QAction>("mnuSaveCurrent")->text(), "Sa&ve");
    EXPECT_EQ(t.find<QAction>("mnuSaveCurrent")->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S)});
    EXPECT_EQ(t.find<QAction>("mnuSave")->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
}

TEST(FileMenu, CtrlSWritesTheOpenedIconAgainWithoutAsking) {
    Window t;
    const std::string path = t.icon16("blue.ico");
    t.dialogs.opens = {FileChoice{path, 1}};
    t.find<QAction>("mnuOpen")->trigger();
    t.stroke({55, 55});
    // If the stroke had missed, the file would already equal the picture and the byte comparison
    // below would pass even if Ctrl+S wrote nothing.
    ASSERT_TRUE(t.e().document.ImageModified);
    const Bitmap drawn = t.e().surfaces.picReal.image();

    t.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(t.dialogs.saveRequests.empty());
    EXPECT_TRUE(t.dialogs.shown.empty());
    // The bytes must be those of the drawn picture in the 16-colour type the file was opened with,
    // so Save keeps the type.
    EXPECT_EQ(readBytes(path), savedFileBytes(drawn, IconType::Icon16));
    EXPECT_FALSE(t.e().document.ImageModified);
    EXPECT_EQ(t.w.windowTitle().toStdString(), "Pixelkiln 3.0 [" + path + "]");

    // Ctrl+Shift+S still asks.
    t.dialogs.saves = {std::nullopt};
    // The scripted nullopt stands for a cancelled dialog. The list of requests was empty before,
    // so a size of 1 counts this key alone.
    t.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(t.dialogs.saveRequests.size(), 1u);
}

TEST(FileMenu, RecentFilesListsTheLatestAndOpensThem) {
    Window t;
    EXPECT_EQ(t.recentTexts(), QStringList{"(none)"});
    EXPECT_FALSE(t.recentEntries().front()->isEnabled());

    // The ampersand is deliberate: in a menu text a single one marks the access key, so the entry
    // must show it doubled. The path with "&&" below only builds that expected text; no such file
    // exists.
    const std::string a = t.file("a.ico"), b = t.file("b&c.cur");
    t.dialogs.saves = {FileChoice{a, 3}, FileChoice{b, 5}};
    t.find<QAction>("mnuSave")->trigger();
    t.find<QAction>("mnuSave")->trigger();
    // The list runs from newest to oldest. The second save, b, is entry 1 and a is entry 2.
    EXPECT_EQ(t.recentTexts(), (QStringList{QString::fromStdString("&1 " + t.file("b&&c.cur")),
                                            QString::fromStdString("&2 " + a)}));

    // The older one, over unsaved changes: the question first.
    t.stroke({105, 105});
    t.dialogs.answers = {Answer::No};
    // Index 1 is a, the older file. Opening it moves it to the front, so b is at index 1
    // afterwards.
    t.recentEntries().at(1)->trigger();
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0], SavePrompt);
    EXPECT_EQ(t.w.windowTitle().toStdString(), "Pixelkiln 3.0 [" + a + "]");
    EXPECT_EQ(t.recentTexts(), (QStringList{QString::fromStdString("&1 " + a),
                                            QString::fromStdString("&2 " + t.file("b&&c.cur"))}));

    // A file that is gone leaves the list.
    fs::remove(b);
    // Cleared so that the size of 1 below counts only the error and not the earlier question as
    // well.
    t.dialogs.shown.clear();
    t.recentEntries().at(1)->trigger();
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    // rfind with position 0 matches only at the start, so the message may go on after the path.
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # 53 - File not found: " + b, 0), 0u);
    EXPECT_EQ(t.recentTexts(), QStringList{QString::fromStdString("&1 " + a)});
    // The failed open leaves the current document in place: the title still names a.
    EXPECT_EQ(t.w.windowTitle().toStdString(), "Pixelkiln 3.0 [" + a + "]");
}

TEST(FileMenu, OnlyOneLocalFileIsTakenAsADrop) {
    Window t;
    const std::string a = t.icon16("a.ico"), b = t.icon16("b.ico");
    EXPECT_TRUE(takesDrag(t.w, {local(a)}));
    EXPECT_FALSE(takesDrag(t.w, {local(a), local(b)})) << "several files";
    EXPECT_FALSE(takesDrag(t.w, {QUrl("https://example.org/a.ico")})) << "not a local file";
    EXPECT_FALSE(takesDrag(t.w, {})) << "no file";
    // Refused, it changes nothing.
    drop(t.w, {local(a), local(b)});
    // CurrentFile is empty in a new window, so any file opened by the drop would show here.
    EXPECT_EQ(t.e().document.CurrentFile, "");
}

TEST(FileMenu, ADroppedFileOpensAfterTheUnsavedChangesQuestion) {
    Window t;
    const std::string path = t.icon16("dropped.ico");
    t.stroke({55, 55});
    t.dialogs.answers = {Answer::No};
    drop(t.w, {local(path)});
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0], SavePrompt);
    EXPECT_EQ(t.w.windowTitle().toStdString(), "Pixelkiln 3.0 [" + path + "]");
    // Blue comes from the dropped icon. Together with the cleared ImageModified it shows that the
    // answer No discarded the stroke.
    EXPECT_EQ(t.e().surfaces.picReal.image().at(5, 5), RGB(0, 0, 255));
    EXPECT_FALSE(t.e().document.ImageModified);
    EXPECT_EQ(t.e().document.FileType, IconType::Icon16);
    EXPECT_EQ(LoadRecentFiles(), RecentFiles{path});
    // The drop supplies the path itself, so the open dialog must not have been asked.
    EXPECT_TRUE(t.dialogs.openRequests.empty());
}

TEST(FileMenu, ADroppedPipeIsRefusedWithoutWaiting) {
    Window t;
    const std::string pipe = t.file("pipe.ico");
    // Opening a pipe to read blocks until something opens it to write, and nothing here does. A
    // window that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    drop(t.w, {local(pipe)});
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text,
              "Error # 75 - Path/File access error: " + pipe + " is a pipe, not a file");
    EXPECT_EQ(t.w.windowTitle(), "Pixelkiln 3.0");
}

} // namespace

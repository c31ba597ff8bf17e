// The main window with its real widgets over scripted dialogs and a clipboard,
// shown before the test goes on, and the look-ups the widget tests make on it.
//   MainWindow t({.ownFolder = true});
//   t.find<QAction>("mnuHotSpot")->trigger();
#pragma once

#include "app/ui/frm_main.h"
#include "platform/settings.h"
#include "support/fakes.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

struct WindowSetUp {
    // A temporary folder of the window's own for the preview file, the files
    // the test saves and the settings store (the store goes back to the
    // user's when the window goes). Without it: no preview file, and the
    // settings store as the test found it.
    bool ownFolder = false;
    // Waits until the window is active, as the system clipboard needs, rather
    // than only exposed.
    bool active = false;
};

template <class ClipboardType = MemoryClipboard> struct BasicMainWindow {
    explicit BasicMainWindow(WindowSetUp chosen = {})
        : setUp(chosen), w(dialogs, clipboard,
                           FrmMainOptions{"", chosen.ownFolder ? dir.path().toStdString() : ""}) {
        if (setUp.ownFolder)
            UseSettingsFolder(dir.path().toStdString());
        w.show();
        if (setUp.active) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        } else {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        }
    }
    ~BasicMainWindow() {
        if (setUp.ownFolder)
            UseSettingsFolder("");
    }
    BasicMainWindow(const BasicMainWindow&) = delete;
    BasicMainWindow& operator=(const BasicMainWindow&) = delete;

    // The widget or action of that object name; a test that names one the
    // window lacks fails there.
    template <typename T = QWidget> T* find(const char* name) {
        T* found = w.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QWidget* view() { return find("picContainer"); }
    Editor& e() { return w.editor(); }
    // A file in the window's own folder.
    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

    const WindowSetUp setUp;
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ClipboardType clipboard;
    FrmMain w;
};

using MainWindow = BasicMainWindow<>;

// A test over the main window as the program shows it, with no folder of its
// own: the test stops before its body when the window does not show or lacks
// its view.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_NE(view, nullptr);
    }

    MainWindow t;
    FrmMain& w = t.w;
    ScriptedDialogs& dialogs = t.dialogs;
    MemoryClipboard& clipboard = t.clipboard;
    Editor& e = t.e();
    QWidget* view = t.view();
};

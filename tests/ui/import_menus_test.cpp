// File > Open and Options > Extract Icon from a file in the real window: the
// items are where the menus put them, and choosing a file shows it.
#include "app/ui/frm_main.h"
#include "platform/settings.h"
#include "support/fakes.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The test pictures and programs.
const std::string Data = std::string(KILN_TEST_DATA) + "/";

TEST(ImportMenus, OpenAndExtractShowTheChosenFile) {
    QTemporaryDir dir;
    UseSettingsFolder(dir.filePath("settings").toStdString());
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    FrmMain w{dialogs, clipboard};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    auto* open = w.findChild<QAction*>("mnuOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    auto* options = w.findChild<QMenu*>("mnuOther");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->title(), "&Options");
    ASSERT_FALSE(options->actions().isEmpty());
    QAction* extract = options->actions().front();
    EXPECT_EQ(extract->objectName(), "mnuExtract");
    EXPECT_EQ(extract->text(), "&Extract Icon from a file");

    const std::string icon = Data + "valid/magick_32bit.ico";
    dialogs.opens = {FileChoice{icon, 1}};
    open->trigger();
    EXPECT_EQ(w.windowTitle().toStdString(), "Pixelkiln 3.0 [" + icon + "]");

    const std::string program = Data + "programs/ids64.dll";
    dialogs.opens = {FileChoice{program, 1}};
    extract->trigger();
    EXPECT_EQ(w.windowTitle().toStdString(), "Pixelkiln 3.0 [" + program + "]");
    EXPECT_EQ(w.editor().surfaces.picReal.image().at(20, 4), RGB(0, 0, 255));
    EXPECT_TRUE(dialogs.shown.empty());
    UseSettingsFolder("");
}

} // namespace

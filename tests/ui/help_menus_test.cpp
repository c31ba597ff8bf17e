// The View and Help menus of the real window: Scale stored for the next start,
// Contents as the one F1, the keyboard shortcuts read from the window's own
// actions, and the About box with the versions of what it runs on.
#include "app/start_scale.h"
#include "app/ui/frm_main.h"
#include "app/ui/shortcuts_window.h"
#include "platform/settings.h"
#include "support/main_window.h"
#include "tools/tool_table.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>

namespace {

struct Window : MainWindow {
    Window() : MainWindow({.ownFolder = true}) {}
    // Closes a help window left open by a test so that it does not stay for the next one. This
    // body runs before the base class's destructor, while the main window still exists.
    ~Window() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmHelp")
                top->close();
    }
    // Each entry is the object name, the text and the first shortcut, joined by spaces. An empty
    // part still leaves its space: a submenu without a name starts with one, and an item without a
    // key ends with one.
    QStringList items(const char* menu) {
        QStringList out;
        for (QAction* a : find<QMenu>(menu)->actions())
            out << (a->isSeparator() ? "-"
                                     : a->objectName() + " " + a->text() + " " +
                                           a->shortcut().toString(QKeySequence::PortableText));
        return out;
    }
    // Unlike items(), this takes all of an action's keys and in native form, because it is
    // compared with the rows of the shortcuts window.
    QString keysOf(const QAction* a) {
        QStringList names;
        for (const QKeySequence& k : a->shortcuts())
            names << k.toString(QKeySequence::NativeText);
        return names.join(", ");
    }
};

TEST(HelpMenus, ViewAndHelpEndTheMenuBar) {
    Window t;
    QStringList titles;
    for (QAction* m : t.w.menuBar()->actions())
        titles << m->text();
    // Stops here if there are fewer than two menus, as the start index for mid() below would be
    // negative.
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.mid(titles.size() - 2), (QStringList{"&View", "&Help"}));
    EXPECT_EQ(t.items("mnuHelp"),
              (QStringList{"helpKey &Contents F1", "mnuShortcuts &Keyboard Shortcuts ", "-",
                           "mnuAbout &About Pixelkiln "}));
    EXPECT_EQ(
        t.items("mnuView"),
        (QStringList{" &Scale ", "-", "mnuZoomIn Zoom &In Ctrl++", "mnuZoomOut Zoom &Out Ctrl+-",
                     "mnuZoomFit Zoom to &Fit Ctrl+0", "-", "mnuShowGrid Show &Grid ",
                     "mnuShowCheckerboard Show Transparency as &Checkerboard "}));
    EXPECT_EQ(t.items("mnuScale"), (QStringList{"mnuScale100 100 % ", "mnuScale150 150 % ",
                                                "mnuScale200 200 % ", "mnuScale300 300 % "}));
}

TEST(HelpMenus, ContentsIsTheOneF1AndOpensTheHelpPage) {
    Window t;
    int f1 = 0;
    // contains() gives a bool that adds 0 or 1. Two active actions with F1 would make the key
    // ambiguous, and Qt would then trigger neither of them.
    for (QAction* a : t.w.findChildren<QAction*>())
        f1 += a->shortcuts().contains(QKeySequence(Qt::Key_F1));
    EXPECT_EQ(f1, 1);
    t.find<QAction>("helpKey")->trigger();
    auto* help = t.w.findChild<QTextBrowser*>("txtHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->documentTitle(), "Pixelkiln Help");
    EXPECT_TRUE(help->toPlainText().contains("Keyboard Shortcuts"));
}

TEST(HelpMenus, TheShortcutsWindowListsEveryKeyOfTheWindow) {
    Window t;
    t.find<QAction>("mnuShortcuts")->trigger();
    auto* dialog = t.find<QDialog>("frmShortcuts");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Keyboard Shortcuts");

    // Read straight from the window's actions, and used below as the reference for what the dialog
    // displays.
    const QList<ShortcutRow> rows = shortcutRows(t.w);
    // Samples that fix the form of a row: several keys joined by a comma, the same key in two
    // groups, and the access keys of the menus.
    for (const ShortcutRow& expected : {
             ShortcutRow{"Edit", "Ctrl+Z", "Undo"},
             ShortcutRow{"Edit", "Ctrl+Y, Ctrl+Shift+Z", "Redo"},
             ShortcutRow{"Edit", "Del", "Delete"},
             ShortcutRow{"Edit", "Esc", "Cancel Select"},
             ShortcutRow{"File", "Ctrl+S", "Save"},
             ShortcutRow{"File", "Ctrl+Shift+S", "Save As"},
             ShortcutRow{"Edit", "Ctrl+A", "Select All"},
             ShortcutRow{"Help", "F1", "Contents"},
             ShortcutRow{"Capture from Screen", "Esc", "Abort"},
             ShortcutRow{"Menus", "Alt+H", "open the Help menu"},
             ShortcutRow{"Menus", "Alt+V", "open the View menu"},
         })
        EXPECT_TRUE(rows.contains(expected))
            << expected.group.toStdString() << ": " << expected.keys.toStdString();
    for (const ToolSpec& tool : toolTable()) {
        // The table holds its keys in portable form, but the rows show native text, so the key is
        // converted before it is compared.
        const ShortcutRow row{
            "Tools",
            QKeySequence(tool.key, QKeySequence::PortableText).toString(QKeySequence::NativeText),
            tool.name};
        EXPECT_TRUE(rows.contains(row)) << tool.name;
    }
    // Whatever has a key is listed with all its keys, whoever added it.
    for (QAction* a : t.w.findChildren<QAction*>()) {
        if (a->shortcuts().isEmpty())
            continue;
        // The group is not compared, only keys and command. iconText() is the action's text
        // without its access key mark, so "&Save As" matches the row "Save As".
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const ShortcutRow& r) {
            return r.keys == t.keysOf(a) && r.command == a->iconText();
        });
        EXPECT_TRUE(listed) << a->objectName().toStdString();
    }

    // The window shows the rows under their groups, and edits nothing.
    auto* list = dialog->findChild<QTreeWidget*>("lstShortcuts");
    ASSERT_NE(list, nullptr);
    QList<ShortcutRow> shown;
    // Turns the two-level tree back into flat rows: the parent's text is the group, and the
    // child's two columns are keys and command. Comparing the lists also checks their order.
    for (int g = 0; g < list->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = list->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            shown.append({group->text(0), group->child(i)->text(0), group->child(i)->text(1)});
    }
    EXPECT_EQ(shown, rows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The key goes to the list, as it would for a user who has been scrolling, so Escape must get
    // from there to the dialog.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    t.find<QAction>("mnuShortcuts")->trigger();
    EXPECT_TRUE(dialog->isVisible());
    // The dialog was closed and opened again by now; a second one built for the second opening
    // would make this 2.
    EXPECT_EQ(t.w.findChildren<QDialog*>("frmShortcuts").size(), 1) << "one window, reused";
    dialog->close();
}

TEST(HelpMenus, TheAboutBoxNamesTheProgramItsLicenceAndTheLibrariesVersions) {
    Window t;
    t.find<QAction>("mnuAbout")->trigger();
    auto* about = t.find<QDialog>("frmAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // The box is modal, yet trigger() has already returned, so it must be opened without a
    // blocking exec().
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "About Pixelkiln");
    EXPECT_EQ(about->findChild<QLabel*>("lblTitle")->text(), "Pixelkiln 3.0");
    const QString text = about->findChild<QLabel*>("lblAbout")->text();
    // The versions of Qt and zlib are asked from the libraries at run time and must match exactly.
    // The others are checked only by name.
    for (const QString& expected :
         {QString("Released under the MIT License"), QString("The Pixelkiln developers"),
          "Qt " + QString(qVersion()), "zlib " + QString(zlibVersion()), QString("libspng "),
          QString("libjpeg-turbo "), QString("giflib "), QString("libwmf "),
          QString("(in the helper kilnwmf)")})
        EXPECT_TRUE(text.contains(expected))
            << expected.toStdString() << " in " << text.toStdString();
    // Covers the libraries whose numbers are not compared above: none may be shown with an unknown
    // version.
    EXPECT_FALSE(text.contains("unknown")) << text.toStdString();
    // The comparison stops before the year and the holder, so those can change without touching
    // the test.
    EXPECT_TRUE(about->findChild<QPlainTextEdit*>("txtLicence")
                    ->toPlainText()
                    .startsWith("MIT License\n\nCopyright (c)"));
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
}

TEST(HelpMenus, AScaleChoiceIsStoredCheckedAndToldOnce) {
    Window t;
    // Returns every checked scale and not just the first, so two items checked at once would fail
    // the comparisons.
    auto checked = [&] {
        QStringList out;
        for (int p : ScaleChoices)
            if (t.find<QAction>(qPrintable(QString("mnuScale%1").arg(p)))->isChecked())
                out << QString::number(p);
        return out;
    };
    EXPECT_EQ(checked(), QStringList{"100"}) << "nothing stored";

    t.find<QAction>("mnuScale200")->trigger();
    EXPECT_EQ(GetSetting("Scale"), "200");
    EXPECT_EQ(checked(), QStringList{"200"});
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text,
              "The new scale takes effect the next time Pixelkiln starts.");
    // The choice is only stored; the running window must keep its pixel ratio.
    EXPECT_EQ(t.w.devicePixelRatio(), 1.0) << "not in this run";

    t.find<QAction>("mnuScale300")->trigger();
    EXPECT_EQ(GetSetting("Scale"), "300");
    // The checked item cannot be unchecked: choosing it again keeps it.
    t.find<QAction>("mnuScale300")->trigger();
    EXPECT_EQ(checked(), QStringList{"300"});
    // Still 1 after 200, 300 and 300 again: the notice came with the first choice and is not
    // repeated in this run.
    EXPECT_EQ(t.dialogs.shown.size(), 1u);

    // The menu shows the store as it is when it opens (another window may
    // have changed it); a value outside the choices checks none.
    auto* menu = t.find<QMenu>("mnuScale");
    // Written past the menu, so the check mark can only move if the menu reads the store again.
    SaveSetting("Scale", "150");
    // Emitting the signal by hand runs what happens on opening without putting a menu on the
    // screen.
    emit menu->aboutToShow();
    EXPECT_EQ(checked(), QStringList{"150"});
    SaveSetting("Scale", "125");
    emit menu->aboutToShow();
    // 125 lies between two choices, and neither 100 nor 150 may be checked in its place.
    EXPECT_EQ(checked(), QStringList{});
}

} // namespace

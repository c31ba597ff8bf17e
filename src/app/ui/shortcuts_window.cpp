/*
 * Walks the main window's menus and actions into a flat list of rows and shows them in a tree
 * dialog. shortcutRows gathers the rows group by group, and showShortcutsWindow starts a heading
 * wherever the group name changes, so the rows of one group have to stand together. The dialog is
 * built once and found again by its object name, while its rows are made anew at each call.
 */
#include "app/ui/shortcuts_window.h"

#include "app/ui/frm_grab.h"
#include "tools/tool_table.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString keysOf(const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& k : keys)
        names << k.toString(QKeySequence::NativeText);
    return names.join(", ");
}

// iconText is the text without its mnemonic's "&".
void addMenuItems(QList<ShortcutRow>& rows, const QString& group, const QString& path,
                  const QMenu* menu) {
    // Goes down into submenus with a growing path, so an item under Scale is listed as "Scale > "
    // and its own text. An item without a key is left out.
    for (QAction* a : menu->actions()) {
        // A hidden item's key does nothing.
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (const QMenu* sub = a->menu())
            addMenuItems(rows, group, path + a->iconText() + " > ", sub);
        else if (!a->shortcuts().isEmpty())
            rows.append({group, keysOf(a->shortcuts()), path + a->iconText()});
    }
}

// The whole text has to match the table's name, letter case and any "&" included.
bool isToolName(const QString& text) {
    for (const ToolSpec& tool : toolTable())
        if (text == QLatin1String(tool.name))
            return true;
    return false;
}

} // namespace

QList<ShortcutRow> shortcutRows(const QMainWindow& window) {
    QList<ShortcutRow> rows;
    const QList<QAction*> menus = window.menuBar()->actions();
    for (const QAction* m : menus)
        if (m->menu() != nullptr && m->isVisible())
            addMenuItems(rows, m->iconText(), "", m->menu());
    for (QAction* a : window.actions())
        if (a->isVisible() && !a->shortcuts().isEmpty())
            rows.append({isToolName(a->text()) ? "Tools" : "Main window", keysOf(a->shortcuts()),
                         a->iconText()});
    rows.append({"Capture from Screen",
                 QKeySequence(FrmGrab::AbortKey).toString(QKeySequence::NativeText), "Abort"});
    for (const QAction* m : menus) {
        // A text such as "&File" gives Alt+F; one without a mnemonic gives an empty sequence and
        // so no row.
        const QKeySequence opens = QKeySequence::mnemonic(m->text());
        if (m->menu() != nullptr && m->isVisible() && !opens.isEmpty())
            rows.append({"Menus", opens.toString(QKeySequence::NativeText),
                         "open the " + m->iconText() + " menu"});
    }
    return rows;
}

QDialog* showShortcutsWindow(QMainWindow* window) {
    // Closing only hides the dialog, which stays a child of the window, so a later call finds it
    // here.
    auto* dialog = window->findChild<QDialog*>("frmShortcuts", Qt::FindDirectChildrenOnly);
    QTreeWidget* list = nullptr;
    if (dialog == nullptr) {
        dialog = new QDialog(window);
        dialog->setObjectName("frmShortcuts");
        dialog->setWindowTitle("Keyboard Shortcuts");
        dialog->resize(440, 480);
        list = new QTreeWidget(dialog);
        list->setObjectName("lstShortcuts");
        list->setHeaderLabels({"Key", "Command"});
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(list);
        layout->addWidget(buttons);
    } else {
        list = dialog->findChild<QTreeWidget*>("lstShortcuts");
    }

    list->clear();
    QTreeWidgetItem* group = nullptr;
    for (const ShortcutRow& row : shortcutRows(*window)) {
        if (group == nullptr || group->text(0) != row.group) {
            group = new QTreeWidgetItem(list, {row.group});
            // Spanning takes effect only for an item already in a tree, hence after the
            // construction with `list` as parent.
            group->setFirstColumnSpanned(true);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
        }
        new QTreeWidgetItem(group, {row.keys, row.command});
    }
    // New items start collapsed and the user cannot expand them. Expanding comes before the resize
    // so that the keys in the child rows count towards the column's width.
    list->expandAll();
    list->resizeColumnToContents(0);

    dialog->show();
    // A dialog that is already open may lie behind other windows, and show() alone would leave it
    // there.
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

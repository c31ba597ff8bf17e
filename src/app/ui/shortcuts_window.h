// Help > Keyboard Shortcuts: the small window frmShortcuts listing every key
// of the program. The list is read from the main window itself each time it
// opens: its menus' items with their keys, the keys that open the menus, the
// window's own actions (the tools' keys, which the toolbar makes from the
// tool table) and the capture window's Abort key. So it shows what the keys
// do, whoever added them.
#pragma once

#include <QList>
#include <QString>

class QDialog;
class QMainWindow;

struct ShortcutRow {
    QString group;   // "File", "Edit", "Tools", ...
    QString keys;    // "Ctrl+Y, Ctrl+Shift+Z", as the desktop spells them
    QString command; // "Redo"; a submenu's item as "Scale > 100 %"
    friend bool operator==(const ShortcutRow&, const ShortcutRow&) = default;
};

// In the order shown: each menu of the menu bar, the tools, the capture
// window, then the keys that open the menus.
QList<ShortcutRow> shortcutRows(const QMainWindow& window);

// The list of `window`, made on first use, filled again and shown; Escape or
// Close hides it.
QDialog* showShortcutsWindow(QMainWindow* window);

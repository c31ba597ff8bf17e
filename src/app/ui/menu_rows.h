// A menu of the main window as a table: one row an item, in menu order, each
// built the same way by FrmMain::addMenuRows. A row without a name is a
// separator. Each item's "&" letter is its own within its menu.
#pragma once

#include <QKeyCombination>

#include <variant>

struct Editor;
class QMainWindow;

// A core command: run so that no failure ends the program, after which the
// window shows the editor's state again.
using EditorCommand = void (*)(Editor&);
// One of the program's own windows, opened over the main window as it is,
// with no core command around it.
using WindowCommand = void (*)(QMainWindow*);
// A submenu; what fills it is set up beside the table.
struct Submenu {};

using MenuCommand = std::variant<Submenu, EditorCommand, WindowCommand>;

// An item without a key (QKeyCombination's own default is Key_unknown, which
// would make a shortcut).
inline constexpr QKeyCombination NoKey = QKeyCombination::fromCombined(0);

struct MenuRow {
    // The item's objectName (a submenu's: the menu's); none: a separator.
    const char* name = nullptr;
    const char* text = nullptr; // with its "&" letter
    // Every key is spelt out: the platform's standard keys differ between
    // desktops and are missing on a plain X session.
    QKeyCombination key = NoKey;
    MenuCommand command;
};

// The main window's menus: File, Edit, Options, Rotate, View and Help on the
// menu bar, and the context menu of a selection. Each is a table of rows
// (menu_rows.h) that addMenuRows builds; what a row cannot say is set up
// beside its table.
#include "app/hot_spot_commands.h"
#include "app/lifecycle.h"
#include "app/links.h"
#include "app/page_menu.h"
#include "app/ui/about_dialog.h"
#include "app/ui/frm_main.h"
#include "app/ui/menu_rows.h"
#include "app/ui/shortcuts_window.h"
#include "app/ui/view_menu.h"
#include "app/view_settings.h"
#include "history/undo_commands.h"
#include "iconfile/export_icon_set.h"
#include "iconfile/export_picture.h"
#include "iconfile/save_as.h"
#include "import/extract.h"
#include "import/open.h"
#include "selection/clipboard_commands.h"
#include "selection/marquee.h"
#include "system/file_associations.h"
#include "tools/selectors.h"
#include "transforms/rotate_flip.h"
#include "transforms/set_transparent.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

void saveAs(Editor& e) {
    mnuSave_Click(e);
}
void save(Editor& e) {
    mnuSaveCurrent_Click(e);
}
void showShortcuts(QMainWindow* window) {
    showShortcutsWindow(window);
}
void showAbout(QMainWindow* window) {
    showAboutBox(window);
}
void zoomIn(QMainWindow* window) {
    static_cast<FrmMain*>(window)->zoomIn();
}
void zoomOut(QMainWindow* window) {
    static_cast<FrmMain*>(window)->zoomOut();
}
void zoomToFit(QMainWindow* window) {
    static_cast<FrmMain*>(window)->zoomToFit();
}
// The two looks are checkable items, which report their new state through
// toggled (set up beside the table); triggered does nothing more.
void toggledBeside(QMainWindow*) {}
// The context menu's Paste, kept hidden: the item is there, and does nothing.
void pasteHidden(Editor&) {}

const MenuRow FileMenu[] = {
    {"mnuNew", "&New", Qt::CTRL | Qt::Key_N, mnuNew_Click},
    {"mnuOpen", "&Open", Qt::CTRL | Qt::Key_O, mnuOpen_Click},
    {},
    {"mnuSaveCurrent", "Sa&ve", Qt::CTRL | Qt::Key_S, save},
    {"mnuSave", "&Save As", Qt::CTRL | Qt::SHIFT | Qt::Key_S, saveAs},
    {"mnuExportXCursor", "Export &X Cursor...", NoKey, mnuExportXCursor_Click},
    {"mnuExportIconSet", "Export &Icon Set...", NoKey, mnuExportIconSet_Click},
    {"mnuExportPicture", "Export &Picture...", NoKey, mnuExportPicture_Click},
    {},
    {"mnuRecentFiles", "Recent &Files", NoKey, Submenu{}},
    {},
    {"mnuExit", "&Exit", Qt::CTRL | Qt::Key_Q, mnuExit_Click},
};

// A row's place is its index in FrmMain::editActions_, which sync enables.
const MenuRow EditMenu[] = {
    {"MnuEditOpts_0", "&Undo", Qt::CTRL | Qt::Key_Z, UndoStep},
    {"MnuEditOpts_1", "&Redo", NoKey, RedoStep}, // its keys: beside the table
    {},
    {"MnuEditOpts_3", "Cu&t", Qt::CTRL | Qt::Key_X, mnuPopCut_Click},
    {"MnuEditOpts_4", "&Copy", Qt::CTRL | Qt::Key_C, mnuPopCopy_Click},
    {"MnuEditOpts_5", "&Paste", Qt::CTRL | Qt::Key_V, PasteFromClipboard},
    {},
    {"MnuEditOpts_7", "&Delete", Qt::Key_Delete, mnuPopDelete_Click},
    {"mnuSelectAll", "&Select All", Qt::CTRL | Qt::Key_A, selectWholeImage},
    {"MnuEditOpts_9", "C&ancel Select", Qt::Key_Escape, ChooseSelectArea},
};

// The pages of the document (app/page_menu.h), after the Edit menu's rows;
// syncPages enables them.
const MenuRow PageMenu[] = {
    {},
    {"mnuAddSize", "Add Si&ze...", NoKey, mnuAddSize_Click},
    {"mnuRemoveSize", "Re&move Size", NoKey, mnuRemoveSize_Click},
    {"mnuFollowAgain", "&Follow the 32 Again", NoKey, mnuFollowAgain_Click},
    {"mnuPreviousPage", "Pre&vious Page", Qt::CTRL | Qt::Key_PageUp, previousPage},
    {"mnuNextPage", "Ne&xt Page", Qt::CTRL | Qt::Key_PageDown, nextPage},
};

// The context menu of a selection; its keys are the Edit menu's.
const MenuRow SelectionMenu[] = {
    {"mnuPopCut", "Cu&t", NoKey, mnuPopCut_Click},
    {"mnuPopCopy", "&Copy", NoKey, mnuPopCopy_Click},
    {"mnuPopPaste", "&Paste", NoKey, pasteHidden},
    {},
    {"mnuPopDelete", "&Delete", NoKey, mnuPopDelete_Click},
    {"mnuPopCancel", "C&ancel Select", NoKey, ChooseSelectArea},
};

const MenuRow OptionsMenu[] = {
    {"mnuExtract", "&Extract Icon from a file", NoKey, mnuExtract_Click},
    {"mnuChgPix", "Set &Transparent", NoKey, mnuChgPix_Click},
    {"mnuHotSpot", "Set Cursor &Hot Spot", NoKey, mnuHotSpot_Click},
    {"mnuClearHotSpot", "&Clear Cursor Hot Spot", NoKey, mnuClearHotSpot_Click},
    {},
    {"mnuAssoc", "&Associate program with Icon files (.ico)", NoKey, mnuAssoc_Click},
    {"mnuCurAssoc", "&Associate program with Cursor files (.cur)", NoKey, mnuCurAssoc_Click},
};

const MenuRow RotateMenu[] = {
    {"mnuRotateLeft", "Rotate 90 Degrees &Left", NoKey, mnuRotateLeft_Click},
    {"mnuRotateRight", "Rotate 90 Degrees &Right", NoKey, mnuRotateRight_Click},
    {"mnuHorz", "Flip &Horizonally", NoKey, mnuHorz_Click},
    {"mnuVert", "Flip &Vertically", NoKey, mnuVert_Click},
};

const MenuRow ViewMenu[] = {
    {"mnuScale", "&Scale", NoKey, Submenu{}},
    {},
    {"mnuZoomIn", "Zoom &In", Qt::CTRL | Qt::Key_Plus, zoomIn}, // Ctrl+= too: beside the table
    {"mnuZoomOut", "Zoom &Out", Qt::CTRL | Qt::Key_Minus, zoomOut},
    {"mnuZoomFit", "Zoom to &Fit", Qt::CTRL | Qt::Key_0, zoomToFit},
    {},
    {"mnuShowGrid", "Show &Grid", NoKey, toggledBeside},
    {"mnuShowCheckerboard", "Show Transparency as &Checkerboard", NoKey, toggledBeside},
};

const MenuRow HelpMenu[] = {
    {"helpKey", "&Contents", Qt::Key_F1, Label8_Click},
    {"mnuShortcuts", "&Keyboard Shortcuts", NoKey, showShortcuts},
    {},
    {"mnuAbout", "&About Pixelkiln", NoKey, showAbout},
};

QMenu* barMenu(QMenuBar* bar, const char* name, const char* title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

} // namespace

void FrmMain::buildMenus() {
    QMenu* file = barMenu(menuBar(), "mnuFile", "&File");
    addMenuRows(file, FileMenu);
    // Filled as it opens, from the settings store: another editor may have
    // added to the list meanwhile.
    QMenu* recent = file->findChild<QMenu*>("mnuRecentFiles");
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentFiles(recent); });

    const std::vector<QAction*> edit =
        addMenuRows(barMenu(menuBar(), "MnuEdit", "&Edit"), EditMenu);
    static_assert(std::size(EditMenu) == std::tuple_size_v<decltype(editActions_)>);
    std::copy(edit.begin(), edit.end(), editActions_.begin());
    // The other usual Redo keys; like every item's key, they act only while
    // the item is enabled.
    editActions_[1]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // The page items follow the design's, which editActions_ indexes.
    pageActions_ = addMenuRows(findChild<QMenu*>("MnuEdit"), PageMenu);
    buildNudgeKeys();

    mnuPopUp_ = new QMenu(this);
    mnuPopUp_->setObjectName("mnuPopUp");
    addMenuRows(mnuPopUp_, SelectionMenu);
    mnuPopUp_->findChild<QAction*>("mnuPopPaste")->setVisible(false);

    QMenu* options = barMenu(menuBar(), "mnuOther", "&Options");
    addMenuRows(options, OptionsMenu);
    mnuClearHotSpot_ = options->findChild<QAction*>("mnuClearHotSpot");
    addMenuRows(barMenu(menuBar(), "nmuEffects", "&Rotate"), RotateMenu);

    QMenu* view = barMenu(menuBar(), "mnuView", "&View");
    addMenuRows(view, ViewMenu);
    addScaleChoices(view->findChild<QMenu*>("mnuScale"), editor_.dialogs);
    view->findChild<QAction*>("mnuZoomIn")
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    const struct {
        const char* name;
        bool on;
        void (FrmMain::*show)(bool);
    } looks[] = {{"mnuShowGrid", storedShowGrid(), &FrmMain::showGrid},
                 {"mnuShowCheckerboard", storedShowCheckerboard(), &FrmMain::showCheckerboard}};
    for (const auto& look : looks) {
        QAction* a = view->findChild<QAction*>(look.name);
        a->setCheckable(true);
        a->setChecked(look.on);
        connect(a, &QAction::toggled, this,
                [this, show = look.show](bool on) { (this->*show)(on); });
    }

    QMenu* help = barMenu(menuBar(), "mnuHelp", "&Help");
    addMenuRows(help, HelpMenu);
    // F1 anywhere in the program, as the "online help" link.
    help->findChild<QAction*>("helpKey")->setShortcutContext(Qt::ApplicationShortcut);
}

std::vector<QAction*> FrmMain::addMenuRows(QMenu* menu, std::span<const MenuRow> rows) {
    std::vector<QAction*> items;
    for (const MenuRow& row : rows) {
        if (row.name == nullptr) {
            menu->addSeparator();
            items.push_back(nullptr);
            continue;
        }
        if (std::holds_alternative<Submenu>(row.command)) {
            QMenu* submenu = menu->addMenu(row.text);
            submenu->setObjectName(row.name);
            items.push_back(submenu->menuAction());
            continue;
        }
        QAction* a = menu->addAction(row.text);
        a->setObjectName(row.name);
        if (row.key != NoKey)
            a->setShortcut(row.key);
        if (const EditorCommand* onEditor = std::get_if<EditorCommand>(&row.command))
            connect(a, &QAction::triggered, this,
                    [this, command = *onEditor] { runEditorCommand(command); });
        else
            connect(a, &QAction::triggered, this,
                    [this, command = std::get<WindowCommand>(row.command)] { command(this); });
        items.push_back(a);
    }
    return items;
}

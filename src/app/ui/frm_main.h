// The main window. It owns the Editor and is its Host: every event becomes a
// call on the core, after which the window shows the core's state again
// (caption, swatches, read-outs, menus, cursors, the views).
#pragma once

#include "app/editor.h"
#include "app/ui/menu_rows.h"
#include "iconfile/live_preview.h"
#include "tools/tool_state.h"
#include "tools/tool_table.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class LinkLabelWidget;
class PageStrip;
class QDockWidget;
class BitmapWidget;
class SwatchWidget;
class ViewArea;
class ViewWidget;

struct FrmMainOptions {
    std::string commandLine;   // the argument text after the program's name
    std::string programFolder; // where the preview file goes; empty: none
};

class FrmMain : public QMainWindow, private Host {
    Q_OBJECT
public:
    FrmMain(Dialogs& dialogs, Clipboard& clipboard, const FrmMainOptions& options = {});

    Editor& editor() { return editor_; }
    // Shows the core's state in every widget.
    void sync();

    // View > Zoom In, Zoom Out, Zoom to Fit, Show Grid and Show Transparency
    // as Checkerboard (the two looks kept in the settings store).
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void showGrid(bool on);
    void showCheckerboard(bool on);

protected:
    void closeEvent(QCloseEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;
    // A file dropped on the window is opened (OpenFileByName).
    void dragEnterEvent(QDragEnterEvent* ev) override;
    void dropEvent(QDropEvent* ev) override;

private:
    // Host
    void redraw() override;
    void viewChanged(const ViewRect& r) override;
    void focusView() override;
    void processEvents() override;
    void waitForEvents() override;
    void showSelectionMenu(double x, double y) override;
    void quit() override;
    void setHourglass(bool on) override;

    ScreenInfo primaryScreen() const override;
    void openWebLink(const std::string& address) override;

    // Every menu of the window, each from its table (frm_main_menus.cpp).
    void buildMenus();
    // Adds an item to `menu` for each row; returns the items in row order,
    // nullptr for a separator and its own item for a submenu.
    std::vector<QAction*> addMenuRows(QMenu* menu, std::span<const MenuRow> rows);
    // The arrow keys that nudge a floating pasted picture.
    void buildNudgeKeys();
    // File > Recent Files as it opens.
    void fillRecentFiles(QMenu* menu);
    // The controls of the client area, each part made in its turn: the order
    // they are made in is the order of the tab chain and of their stacking.
    void buildControls(QWidget* client);
    void buildViews(QWidget* client);
    void buildMoreColours(QWidget* client);
    void buildSwatches(QWidget* client);
    void buildReadOuts(QWidget* client);
    void buildCaptureButton(QWidget* client);
    // The picture at its real sizes, 32 x 32 in a frame and 16 x 16.
    void buildPreviews(QWidget* client);
    // The link labels and Set as Cursor (frm_main_options.cpp).
    void buildLinkLabels(QWidget* client);
    void buildCommand1(QWidget* client);
    void syncOptions();
    // The page strip along the foot of the window, shown while the document
    // has more than one page; the Edit menu's page items enabled by the
    // current page (frm_main_pages.cpp).
    void buildPageStrip();
    void syncPages();
    // The actual-size view at the current page's side in its room (the
    // client's corner below it; a larger page scrolls in it), its frame
    // round it and the 16 x 16 view beside it.
    void placeActualSize();
    void buildToolbar(QWidget* client);
    // Runs a core command, then shows the result.
    template <typename F> void run(F&& command);
    // The same for a core command on the editor, for the handlers kept in
    // other files.
    void runEditorCommand(void (*command)(Editor&));
    void runGuarded(const std::function<void()>& command);
    const QCursor& cursorFor(ViewCursor which);

    Editor editor_;
    // This window's own preview file, which no other running editor touches.
    PreviewClaim preview_;
    ViewWidget* picContainer_ = nullptr;
    ViewArea* viewArea_ = nullptr;
    BitmapWidget* picReal_ = nullptr;
    BitmapWidget* picReal16_ = nullptr;
    BitmapWidget* picBasic_ = nullptr;
    SwatchWidget* swatchLeft_ = nullptr;
    SwatchWidget* swatchRight_ = nullptr;
    QLineEdit* textR_ = nullptr;
    QLineEdit* textG_ = nullptr;
    QLineEdit* textB_ = nullptr;
    QLineEdit* textX_ = nullptr;
    QLineEdit* textY_ = nullptr;
    QWidget* frame_ = nullptr;
    std::array<QToolButton*, ToolbarButtons> toolButtons_{};
    std::array<QAction*, 10> editActions_{}; // indexed as the Edit menu, nullptr at a separator
    std::vector<QAction*> nudgeKeys_;
    QMenu* mnuPopUp_ = nullptr;
    QTimer timer1_;
    std::map<ViewCursor, QCursor> cursors_;
    bool closeConfirmed_ = false;
    LinkLabelWidget* label7_ = nullptr;
    LinkLabelWidget* label8_ = nullptr;
    QPushButton* command1_ = nullptr;
    QAction* mnuClearHotSpot_ = nullptr;
    QDockWidget* stripDock_ = nullptr;
    PageStrip* strip_ = nullptr;
    std::vector<QAction*> pageActions_; // the Edit menu's page items, in row order
    // What the strip and the 16 x 16 view show, and what it was made from.
    PageSet shownPages_;
    Bitmap shownCurrent_;
    std::optional<Bitmap> shown16_; // the 16 page, when there is one
    WindowPointer shownPointer_;
    bool hourglass_ = false;
};

#include "app/ui/frm_main.h"

#include "app/command_guard.h"
#include "app/edit_menu.h"
#include "app/lifecycle.h"
#include "app/ui/frm_grab.h"
#include "app/ui/growing_client.h"
#include "app/ui/program_icon.h"
#include "app/ui/qt_convert.h"
#include "app/ui/view_area.h"
#include "app/ui/view_widgets.h"
#include "app/view_settings.h"
#include "colours/colour_commands.h"
#include "import/open.h"
#include "import/recent_files.h"
#include "resources/tool_pictures.h"
#include "selection/marquee.h"
#include "selection/paste.h"
#include "tools/selectors.h"
#include "tools/tool_in_force.h"
#include "tools/tool_table.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QUrl>

namespace {

struct ToolButtonSpec {
    QString text;
    QKeySequence shortcut; // none for the history buttons
    QString keys;          // for the tip
};

// Button `index` of the toolbar: a tool's, from its row, or a history step,
// whose keys are the Edit menu's.
ToolButtonSpec toolButtonSpec(int index) {
    if (const ToolSpec* tool = toolOnButton(index)) {
        const QKeySequence key(QString::fromLatin1(tool->key), QKeySequence::PortableText);
        return {tool->name, key, key.toString(QKeySequence::NativeText)};
    }
    if (index == UndoButton)
        return {"Undo", QKeySequence(), "Ctrl+Z"};
    return {"Redo", QKeySequence(), "Ctrl+Y"};
}

QLabel* label(QWidget* parent, const QString& text, const char* name, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QLineEdit* readOut(QWidget* parent, const char* name, int x, int y) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(x, y, 33, 19);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignRight);
    return t;
}

// Shrinks the widget's font until its text fits its fixed width: the layout
// keeps its sizes whatever fonts the system substitutes.
void fitText(QWidget* w, const QString& text, int margin) {
    QFont f = w->font();
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) + margin > w->width())
        f.setPointSizeF(f.pointSizeF() - 0.25);
    w->setFont(f);
}

QIcon iconFrom(const Bitmap& b) {
    return QIcon(QPixmap::fromImage(toQImage(b, true)));
}

// The file a drop names: one local file. Several are refused, as no one of
// them is surely the one meant.
std::optional<std::string> droppedFile(const QMimeData* data) {
    const QList<QUrl> urls = data->hasUrls() ? data->urls() : QList<QUrl>();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    return QFile::encodeName(urls.front().toLocalFile()).toStdString();
}

} // namespace

// No failure of a command may end the program: runCommand reports it and
// puts the image and the history back as they were.
template <typename F> void FrmMain::run(F&& command) {
    runCommand(editor_, command);
    sync();
}

void FrmMain::runEditorCommand(void (*command)(Editor&)) {
    run([&] { command(editor_); });
}

void FrmMain::runGuarded(const std::function<void()>& command) {
    run(command);
}

FrmMain::FrmMain(Dialogs& dialogs, Clipboard& clipboard, const FrmMainOptions& options)
    : editor_(dialogs, clipboard, *this), preview_(options.programFolder) {
    editor_.paths.programFolder = options.programFolder;
    editor_.paths.previewName = preview_.name();
    editor_.paths.programPath = QCoreApplication::applicationFilePath().toStdString();
    setObjectName("frmMain");
    setWindowIcon(programIcon());
    // The smallest layout, and the zoomed view's room in it: 321 pixels, the
    // 32 x 32 image at 10 pixels a cell.
    auto* client = new GrowingClient(QSize(553, 384), QRect(64, 8, 321, 321), this);
    client->setObjectName("client");
    client->resize(client->sizeHint());
    client->setMouseTracking(true);
    setCentralWidget(client);
    setMouseTracking(true);
    setAcceptDrops(true);

    Initialize(editor_);
    buildMenus();
    buildControls(client);
    buildToolbar(client);
    client->notePlaces();
    viewArea_ = new ViewArea(picContainer_, client);
    viewArea_->setGrid(storedShowGrid());
    viewArea_->setChecker(storedShowCheckerboard());
    viewArea_->place(client->room());
    client->onRoom = [this](const QRect& room) {
        viewArea_->place(room);
        placeActualSize();
    };
    buildPageStrip();

    timer1_.setInterval(500);
    connect(&timer1_, &QTimer::timeout, this,
            [this] { run([this] { Timer1_Timer(editor_.overlays); }); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { sync(); });

    Load(editor_, options.commandLine);
    sync();
}

void FrmMain::zoomIn() {
    viewArea_->zoomIn();
}

void FrmMain::zoomOut() {
    viewArea_->zoomOut();
}

void FrmMain::zoomToFit() {
    viewArea_->zoomToFit();
}

void FrmMain::showGrid(bool on) {
    storeShowGrid(on);
    viewArea_->setGrid(on);
}

void FrmMain::showCheckerboard(bool on) {
    storeShowCheckerboard(on);
    viewArea_->setChecker(on);
}

void FrmMain::buildNudgeKeys() {
    // Shortcuts rather than key handling: they take the keys before the
    // focused control does, and only while a picture can be nudged; the rest
    // of the time they are disabled and the keys reach the controls as ever.
    // Shift moves ten cells.
    // Each is named for the Keyboard Shortcuts window.
    const struct {
        Qt::Key key;
        int columns, rows;
        const char* way;
    } steps[] = {{Qt::Key_Left, -1, 0, "left"},
                 {Qt::Key_Right, 1, 0, "right"},
                 {Qt::Key_Up, 0, -1, "up"},
                 {Qt::Key_Down, 0, 1, "down"}};
    for (const auto& step : steps)
        for (const int by : {1, 10}) {
            auto* a = new QAction(QString("Move the floating picture %1 %2")
                                      .arg(by == 1 ? "one cell" : "ten cells", step.way),
                                  this);
            a->setShortcut(by == 1 ? QKeySequence(step.key) : QKeySequence(Qt::SHIFT | step.key));
            a->setEnabled(false);
            addAction(a);
            const int columns = step.columns * by, rows = step.rows * by;
            connect(a, &QAction::triggered, this,
                    [this, columns, rows] { run([&] { nudgePaste(editor_, columns, rows); }); });
            nudgeKeys_.push_back(a);
        }
}

void FrmMain::fillRecentFiles(QMenu* menu) {
    menu->clear();
    const RecentFiles files = LoadRecentFiles();
    if (files.empty())
        menu->addAction("(none)")->setEnabled(false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        QAction* a = menu->addAction(QString::fromStdString(recentFileLabel(i, files[i])));
        a->setObjectName(QString("mnuRecentFile%1").arg(i + 1));
        connect(a, &QAction::triggered, this,
                [this, path = files[i]] { run([&] { mnuRecentFile_Click(editor_, path); }); });
    }
}

void FrmMain::dragEnterEvent(QDragEnterEvent* ev) {
    if (droppedFile(ev->mimeData()))
        ev->acceptProposedAction();
}

void FrmMain::dropEvent(QDropEvent* ev) {
    const std::optional<std::string> path = droppedFile(ev->mimeData());
    if (!path)
        return;
    ev->acceptProposedAction();
    // Opened once the drop is over: the source program waits for its end,
    // and the unsaved-changes question may keep the user a while.
    QMetaObject::invokeMethod(
        this, [this, file = *path] { run([&] { OpenFileByName(editor_, file); }); },
        Qt::QueuedConnection);
}

void FrmMain::buildToolbar(QWidget* client) {
    // Two columns of six 24 x 22 buttons fill the 48 x 136 bar.
    auto* bar = new QWidget(client);
    bar->setObjectName("Toolbar1");
    bar->setGeometry(8, 8, 48, 136);
    for (int i = 1; i <= ToolbarButtons; ++i) {
        const ToolButtonSpec spec = toolButtonSpec(i);
        auto* b = new QToolButton(bar);
        b->setObjectName(QString("Toolbar1_Button%1").arg(i));
        b->setGeometry(((i - 1) % 2) * 24, ((i - 1) / 2) * 22, 24, 22);
        b->setIcon(iconFrom(toolbarPicture(i)));
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(toolOnButton(i) != nullptr); // sync checks the tool in force
        b->setToolTip(spec.text + " (" + spec.keys + ")");
        b->setAccessibleName(spec.text);
        if (!spec.shortcut.isEmpty()) {
            auto* a = new QAction(spec.text, this);
            a->setObjectName(QString("toolShortcut%1").arg(i));
            a->setShortcut(spec.shortcut);
            addAction(a);
            connect(a, &QAction::triggered, this,
                    [this, i] { run([&] { Toolbar1_ButtonClick(editor_, i); }); });
        }
        connect(b, &QToolButton::clicked, this,
                [this, i] { run([&] { Toolbar1_ButtonClick(editor_, i); }); });
        toolButtons_[static_cast<std::size_t>(i - 1)] = b;
    }
}

void FrmMain::buildControls(QWidget* client) {
    auto* line1 = new QFrame(client);
    line1->setObjectName("Line1");
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    line1->setGeometry(0, 0, client->width(), 2);

    buildViews(client);
    buildMoreColours(client);
    buildSwatches(client);
    buildReadOuts(client);
    buildLinkLabels(client);
    buildCaptureButton(client);
    buildCommand1(client);
    buildPreviews(client);
}

// The editing view and the palette beside it.
void FrmMain::buildViews(QWidget* client) {
    picContainer_ = new ViewWidget(editor_, client);
    picContainer_->setObjectName("picContainer");
    picContainer_->setGeometry(64, 8, 321, 321);
    picContainer_->runCommand = [this](const std::function<void()>& command) { run(command); };

    picBasic_ = new BitmapWidget(
        [this]() -> const Bitmap& { return editor_.surfaces.picBasic.image(); }, client);
    picBasic_->setObjectName("picBasic");
    picBasic_->setGeometry(392, 8, 150, 114);
    picBasic_->onPress = [this](int b, QPointF p) {
        run([&] { picBasic_MouseDown(editor_, b, p.x(), p.y()); });
    };
    picBasic_->onMove = [this](QPointF p) {
        run([&] {
            picBasic_MouseMove(editor_.readOuts, editor_.surfaces, editor_.host, p.x(), p.y());
        });
    };
}

// The hint under the palette and its "..." button for more colours.
void FrmMain::buildMoreColours(QWidget* client) {
    auto* label4 = label(client, "Left or right click palette button for more colors", "Label4",
                         {392, 128, 121, 25});
    label4->setWordWrap(true);
    QFont small = label4->font();
    small.setPointSizeF(7);
    label4->setFont(small);

    auto* cmdMore = new AnyButton("...", client);
    cmdMore->setObjectName("cmdMore");
    cmdMore->setGeometry(512, 128, 28, 24);
    cmdMore->setToolTip("More colors");
    cmdMore->onPress = [this](int b) { run([&] { cmdMore_MouseDown(editor_, b); }); };
}

// The colours of the two mouse buttons and the transparent colour.
void FrmMain::buildSwatches(QWidget* client) {
    swatchRight_ = new SwatchWidget([this] { return editor_.colours.PicMseColorR; }, client);
    swatchRight_->setObjectName("PicMseColorR");
    swatchRight_->setGeometry(24, 184, 25, 22);
    swatchRight_->setToolTip("Right Button Color");
    swatchRight_->onMove = [this] {
        run([&] {
            swatch_MouseMove(editor_.readOuts, editor_.host, editor_.colours.PicMseColorR);
        });
    };
    swatchLeft_ = new SwatchWidget([this] { return editor_.colours.PicMseColor; }, client);
    swatchLeft_->setObjectName("PicMseColor");
    swatchLeft_->setGeometry(8, 176, 25, 22);
    swatchLeft_->setToolTip("Left Button Color");
    swatchLeft_->onMove = [this] {
        run([&] { swatch_MouseMove(editor_.readOuts, editor_.host, editor_.colours.PicMseColor); });
    };
    auto* transparent = new SwatchWidget([this] { return editor_.colours.picTransparent; }, client);
    transparent->setObjectName("picTransparent");
    transparent->setGeometry(8, 216, 25, 22);
    transparent->setToolTip("Transparent Color");
    transparent->onPress = [this](int b) {
        run([&] { picTransparent_MouseDown(editor_.colours, editor_.host, b); });
    };
    transparent->onMove = [this] {
        run([&] {
            swatch_MouseMove(editor_.readOuts, editor_.host, editor_.colours.picTransparent);
        });
    };
}

// The colour under the pointer as R, G and B, and the cell under it as X, Y.
void FrmMain::buildReadOuts(QWidget* client) {
    const struct {
        const char* text;
        const char* colour;
        int y;
    } rgb[] = {{"R", "red", 256}, {"G", "green", 280}, {"B", "blue", 304}};
    for (const auto& c : rgb) {
        auto* l = label(client, c.text, (std::string("Label") + c.text).c_str(), {8, c.y, 14, 19});
        l->setStyleSheet(QString("color: %1; font-weight: bold").arg(c.colour));
    }
    textR_ = readOut(client, "TextR", 24, 256);
    textG_ = readOut(client, "TextG", 24, 280);
    textB_ = readOut(client, "TextB", 24, 304);
    label(client, "X", "LabelX", {68, 336, 12, 19});
    label(client, "Y", "LabelY", {124, 336, 12, 19});
    textX_ = readOut(client, "TextX", 80, 336);
    textY_ = readOut(client, "TextY", 136, 336);
}

void FrmMain::buildCaptureButton(QWidget* client) {
    auto* cmdGrab = new QPushButton("Capture from Screen", client);
    cmdGrab->setObjectName("cmdGrab");
    cmdGrab->setGeometry(432, 248, 113, 25);
    fitText(cmdGrab, cmdGrab->text(), 8);
    connect(cmdGrab, &QPushButton::clicked, this, [this] {
        auto* frmGrab = new FrmGrab(
            editor_, [this] { redraw(); }, this);
        frmGrab->GrabIcon();
    });
}

void FrmMain::buildPreviews(QWidget* client) {
    frame_ = new PaintedWidget(
        [this](QPainter& p, const QRect& r) {
            p.setPen(toQColor(editor_.surfaces.frameColour));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        },
        client);
    frame_->setObjectName("picRealFrame");
    frame_->setGeometry(391, 322, 34, 34);
    picReal_ = new BitmapWidget(
        [this]() -> const Bitmap& { return editor_.surfaces.picReal.image(); }, client);
    picReal_->setObjectName("picReal");
    picReal_->setGeometry(392, 323, 32, 32);
    picReal_->setToolTip("32x32 view");
    picReal_->overlay = [this](QPainter& p) {
        if (editor_.document.CursorHotSpot)
            drawHotSpotMarker(p, *editor_.document.CursorHotSpot, 1);
    };
    picReal16_ = new BitmapWidget(
        [this]() -> const Bitmap& {
            return shown16_ ? *shown16_ : editor_.surfaces.picReal16.image();
        },
        client);
    picReal16_->setObjectName("picReal16");
    picReal16_->setGeometry(432, 339, 16, 16);
    picReal16_->setToolTip("16x16 view");
}

void FrmMain::sync() {
    setWindowTitle(QString::fromStdString(editor_.document.Caption));
    const ReadOuts& r = editor_.readOuts;
    textR_->setText(QString::fromStdString(r.TextR));
    textG_->setText(QString::fromStdString(r.TextG));
    textB_->setText(QString::fromStdString(r.TextB));
    textX_->setText(QString::fromStdString(r.TextX));
    textY_->setText(QString::fromStdString(r.TextY));

    const EditMenuState m = editMenuState(editor_);
    // Escape (Cancel Select) also drops a pasted picture while it is dragged
    // and the marquee is hidden; the menu cannot be open then.
    const bool cancelSelect = m.cancelSelect || editor_.paste.PasteFloating;
    const bool states[] = {m.undo,  m.redo, false, m.cut,       m.copy,
                           m.paste, false,  m.del, m.selectAll, cancelSelect};
    for (std::size_t i = 0; i < editActions_.size(); ++i)
        if (editActions_[i] != nullptr)
            editActions_[i]->setEnabled(states[i]);
    const bool nudge = canNudgePaste(editor_.paste);
    for (QAction* a : nudgeKeys_)
        a->setEnabled(nudge);
    // The tool in force is the checked button, however it was chosen.
    const int inForce = toolbarButtonInForce(editor_.tools);
    for (const ToolSpec& tool : toolTable())
        toolButtons_[static_cast<std::size_t>(tool.button - 1)]->setChecked(tool.button == inForce);
    toolButtons_[UndoButton - 1]->setEnabled(editor_.undoButtons.undoButtonEnabled);
    toolButtons_[RedoButton - 1]->setEnabled(editor_.undoButtons.redoButtonEnabled);

    if (editor_.selection.timerRunning && !timer1_.isActive())
        timer1_.start();
    else if (!editor_.selection.timerRunning && timer1_.isActive())
        timer1_.stop();

    picContainer_->setCursor(cursorFor(editor_.viewCursor));
    picBasic_->setCursor(cursorFor(ViewCursor::ColorPicker));
    swatchLeft_->update();
    swatchRight_->update();
    picReal_->update();
    picReal16_->update();
    frame_->update();
    picContainer_->syncOverlays();
    syncOptions();
    syncPages();
}

const QCursor& FrmMain::cursorFor(ViewCursor which) {
    auto found = cursors_.find(which);
    if (found == cursors_.end()) {
        QCursor c;
        if (which != ViewCursor::Default) {
            const CursorPicture pic = cursorPicture(which);
            c = QCursor(QPixmap::fromImage(toQImage(pic.picture, true)), pic.hotX, pic.hotY);
        }
        found = cursors_.emplace(which, c).first;
    }
    return found->second;
}

// Host ------------------------------------------------------------------------

void FrmMain::redraw() {
    if (picContainer_ == nullptr)
        return; // still being built
    if (viewArea_ != nullptr)
        viewArea_->follow(); // the image may have another side now
    picContainer_->refreshAll();
    sync();
}

void FrmMain::viewChanged(const ViewRect& r) {
    if (picContainer_ != nullptr)
        picContainer_->refreshRect(QRect(r.left, r.top, r.width, r.height));
    if (picReal_ != nullptr)
        picReal_->update();
}

void FrmMain::focusView() {
    if (picContainer_ != nullptr)
        picContainer_->setFocus();
}

// A command lets events run part-way through its work: repaints, timers and
// the clipboard's news, but not the user's clicks and keys, which would start
// a second command inside the first (an undo between a change and its history
// state, a selection completed twice). They wait until the command is done.
void FrmMain::processEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The pixel pick's wait is for the user's click: input is let through.
void FrmMain::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void FrmMain::showSelectionMenu(double x, double y) {
    mnuPopUp_->popup(picContainer_->mapToGlobal(picContainer_->widgetPoint({x, y}).toPoint()));
}

void FrmMain::setHourglass(bool on) {
    if (on == hourglass_)
        return;
    hourglass_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void FrmMain::quit() {
    closeConfirmed_ = true;
    close();
    QCoreApplication::quit();
}

void FrmMain::closeEvent(QCloseEvent* ev) {
    // A close sequence that fails keeps the window and the work in it.
    bool closes = closeConfirmed_;
    if (!closes)
        runCommand(editor_, [&] { closes = QueryUnload(editor_); });
    if (closes) {
        closeConfirmed_ = true;
        ev->accept();
    } else {
        ev->ignore();
    }
    sync();
}

void FrmMain::mouseMoveEvent(QMouseEvent* ev) {
    // Moves over controls that do not track the mouse arrive here too; only
    // the window's own background turns the link labels blue again.
    QWidget* under = childAt(ev->position().toPoint());
    if ((under == nullptr || under == centralWidget()) &&
        (editor_.links.Label7.foreColor != LinkBlue || editor_.links.Label8.foreColor != LinkBlue))
        run([this] { frmMain_MouseMove(editor_.links); });
    QMainWindow::mouseMoveEvent(ev);
}

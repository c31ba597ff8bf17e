// User input that comes in while a command is still at work. Several commands
// let pending window events run part-way through (the live preview after every
// repaint, the shape tools, Save As, the marquee, the clipboard commands). A
// click or key the user gave meanwhile must wait until the command is done and
// then act exactly as if it had come afterwards; only the pixel pick's wait
// takes the user's input in the middle of a command.
//
// The input is queued the way the window system queues it (asynchronously,
// through QWindowSystemInterface), then the command runs; each case is
// compared with a second window that gets the same input after the command.
#include "app/ui/frm_main.h"
#include "colours/colour_commands.h"
#include "platform/settings.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <sstream>

namespace {

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

QPointF cellCentre(int c, int r) {
    return {10.0 * c + 5.0, 10.0 * r + 5.0};
}

FrmMainOptions optionsIn(const QTemporaryDir& dir) {
    FrmMainOptions o;
    o.programFolder = dir.path().toStdString();
    return o;
}

// Counts the user's input that reaches any object while `running` is set.
class InputWatch : public QObject {
public:
    bool running = false;
    int arrived = 0;

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (running && ev->spontaneous())
            switch (ev->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
                ++arrived;
                break;
            default:
                break;
            }
        return false;
    }
};

// Everything a command may change, for comparing two windows.
struct Outcome {
    Bitmap image, small, view;
    std::size_t undoStates = 0, redoStates = 0;
    std::optional<Bitmap> historyTop;
    bool modified = false;
    std::string caption;
    int selLeft = 0, selTop = 0, selRight = 0, selBottom = 0;
    bool picMoveShown = false;
    int picMoveLeft = 0, picMoveTop = 0, picMoveWidth = 0, picMoveHeight = 0;
    bool floating = false;
    std::vector<std::string> messages;
    QByteArray saved, preview;
};

std::string differences(const Outcome& want, const Outcome& got) {
    std::ostringstream out;
    auto note = [&](bool same, const char* what) {
        if (!same)
            out << what << "; ";
    };
    note(want.image == got.image, "edit image");
    note(want.small == got.small, "16 x 16 view");
    note(want.view == got.view, "zoomed view");
    if (want.undoStates != got.undoStates || want.redoStates != got.redoStates)
        out << "history " << got.undoStates << " undo / " << got.redoStates << " redo states, not "
            << want.undoStates << " / " << want.redoStates << "; ";
    note(want.historyTop == got.historyTop, "current history state");
    note(want.modified == got.modified, "ImageModified");
    note(want.caption == got.caption, "caption");
    note(want.selLeft == got.selLeft && want.selTop == got.selTop &&
             want.selRight == got.selRight && want.selBottom == got.selBottom,
         "selection bounds");
    note(want.picMoveShown == got.picMoveShown && want.picMoveLeft == got.picMoveLeft &&
             want.picMoveTop == got.picMoveTop && want.picMoveWidth == got.picMoveWidth &&
             want.picMoveHeight == got.picMoveHeight,
         "selection picture");
    note(want.floating == got.floating, "floating paste");
    note(want.messages == got.messages, "messages shown");
    note(want.saved == got.saved, "saved file");
    note(want.preview == got.preview, "preview file");
    return out.str();
}

// One main window with scripted seams and a folder of its own for the preview
// file and saved files.
class Session {
public:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    FrmMain w{dialogs, clipboard, optionsIn(dir)};
    Editor& e = w.editor();
    QWidget* view = nullptr;

    Session() {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        view = w.findChild<QWidget*>("picContainer");
        e.colours.PicMseColor = Red;
        e.colours.PicMseColorR = Blue;
    }

    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

    // Commands the test drives at once, as the window's own event handling
    // would: pointer events sent straight to the view, actions triggered.
    void pointer(QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent ev(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &ev);
    }
    void drag(QPointF from, QPointF to) {
        pointer(QEvent::MouseButtonPress, from);
        pointer(QEvent::MouseMove, to);
        pointer(QEvent::MouseButtonRelease, to);
    }
    void tool(int button) {
        auto* b = w.findChild<QToolButton*>(QString("Toolbar1_Button%1").arg(button));
        ASSERT_NE(b, nullptr);
        b->click();
    }
    void trigger(const char* action) {
        auto* a = w.findChild<QAction*>(action);
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }

    // Input queued as the window system queues it; it runs when events are
    // next let through.
    void queuePointer(QEvent::Type type, QPointF at) {
        static ulong timestamp = 1000000;
        timestamp += 1000; // never a double click
        if (type == QEvent::MouseButtonPress)
            queuedHeld = Qt::LeftButton;
        else if (type == QEvent::MouseButtonRelease)
            queuedHeld = Qt::NoButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QWindow* win = w.windowHandle();
        const QPointF local = view->mapTo(&w, at);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            win, timestamp, local, win->mapToGlobal(local), queuedHeld, button, type);
    }
    void queueDrag(QPointF from, QPointF to) {
        queuePointer(QEvent::MouseButtonPress, from);
        queuePointer(QEvent::MouseMove, to);
        queuePointer(QEvent::MouseButtonRelease, to);
    }
    void queueKey(int key, Qt::KeyboardModifiers mods) {
        QWindow* win = w.windowHandle();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            win, QEvent::KeyPress, key, mods);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            win, QEvent::KeyRelease, key, mods);
    }

    // Lets everything queued run.
    void settle() {
        for (int i = 0; i < 10 && QWindowSystemInterface::windowSystemEventsQueued() > 0; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    Outcome outcome(const char* savedName) const {
        Outcome o;
        o.image = e.surfaces.picReal.image();
        o.small = e.surfaces.picReal16.image();
        o.view = e.surfaces.picContainer.image();
        o.undoStates = e.history.undoSize();
        o.redoStates = e.history.redoSize();
        o.historyTop = e.history.current();
        o.modified = e.document.ImageModified;
        // Each window saves in its own folder.
        o.caption =
            QString::fromStdString(e.document.Caption).replace(dir.path(), "FOLDER").toStdString();
        const SelectionState& s = e.selection;
        o.selLeft = s.SelLeft;
        o.selTop = s.SelTop;
        o.selRight = s.SelRight;
        o.selBottom = s.SelBottom;
        o.picMoveShown = e.overlays.picMove.visible;
        o.picMoveLeft = e.overlays.picMove.left;
        o.picMoveTop = e.overlays.picMove.top;
        o.picMoveWidth = e.overlays.picMove.width;
        o.picMoveHeight = e.overlays.picMove.height;
        o.floating = e.paste.PasteFloating;
        for (const Message& m : dialogs.shown)
            o.messages.push_back(m.text);
        if (savedName != nullptr)
            o.saved = contents(savedName);
        o.preview = contents("temp.ico");
        return o;
    }

private:
    QByteArray contents(const char* name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Qt::MouseButtons queuedHeld;
};

// A command that lets events run part-way, and input the user gives meanwhile.
struct Case {
    const char* name;
    std::function<void(Session&)> setUp;   // before anything is queued
    std::function<void(Session&)> command; // runs to its end at once
    std::function<void(Session&)> input;   // queues the user's input
    const char* savedName = nullptr;       // the file the command writes, if any
};

void pencil(Session& s) {
    s.tool(4);
}
void strokeOnRow3(Session& s) {
    s.drag(cellCentre(2, 3), cellCentre(9, 3));
}
void queueCtrlZ(Session& s) {
    s.queueKey(Qt::Key_Z, Qt::ControlModifier);
}
void queueStrokeOnRow20(Session& s) {
    s.queueDrag(cellCentre(4, 20), cellCentre(12, 20));
}
void selectBlock(Session& s) {
    s.tool(6);
    s.drag(cellCentre(3, 3), cellCentre(8, 6));
}
void saveAs(Session& s, const char* name, int filterIndex) {
    s.dialogs.saves.push_back(FileChoice{s.file(name), filterIndex});
}

const Case cases[] = {
    {"RepaintAfterAStrokeThenCtrlZ",
     [](Session& s) {
         pencil(s);
         strokeOnRow3(s); // so that there is something to undo
     },
     [](Session& s) { s.drag(cellCentre(1, 10), cellCentre(7, 10)); }, queueCtrlZ},
    {"RepaintAfterAStrokeThenCtrlN",
     [](Session& s) {
         pencil(s);
         s.dialogs.answers.push_back(Answer::No); // "Save Current Edited Icon?"
     },
     strokeOnRow3, [](Session& s) { s.queueKey(Qt::Key_N, Qt::ControlModifier); }},
    {"RepaintAfterAStrokeThenAnotherStroke", pencil, strokeOnRow3, queueStrokeOnRow20},
    {"LineCommitThenAnotherLine", [](Session& s) { s.tool(5); },
     [](Session& s) { s.drag(cellCentre(1, 1), cellCentre(20, 8)); },
     [](Session& s) { s.queueDrag(cellCentre(2, 25), cellCentre(28, 25)); }},
    {"RectangleCommitThenCtrlZ", [](Session& s) { s.tool(10); },
     [](Session& s) { s.drag(cellCentre(5, 5), cellCentre(15, 12)); }, queueCtrlZ},
    {"SaveAsIconThenAStroke", [](Session& s) { saveAs(s, "saved.ico", 1); },
     [](Session& s) { s.trigger("mnuSave"); }, queueStrokeOnRow20, "saved.ico"},
    {"SaveAsCursorThenCtrlZ",
     [](Session& s) {
         pencil(s);
         strokeOnRow3(s);
         saveAs(s, "saved.cur", 5);
     },
     [](Session& s) { s.trigger("mnuSave"); }, queueCtrlZ, "saved.cur"},
    {"MarqueeCompletionThenAnotherDrag", [](Session& s) { s.tool(6); },
     [](Session& s) { s.drag(cellCentre(3, 3), cellCentre(8, 6)); },
     [](Session& s) { s.queueDrag(cellCentre(12, 12), cellCentre(20, 24)); }},
    {"CutThenCtrlZ",
     [](Session& s) {
         pencil(s);
         strokeOnRow3(s);
         selectBlock(s);
     },
     [](Session& s) { s.trigger("MnuEditOpts_3"); }, queueCtrlZ},
    {"PasteThenADragOfThePicture",
     [](Session& s) {
         s.clipboard.content = Bitmap(3, 2, Blue);
         s.w.sync(); // Paste is enabled by what the clipboard holds
     },
     [](Session& s) { s.trigger("MnuEditOpts_5"); },
     [](Session& s) { s.queueDrag(cellCentre(0, 0), cellCentre(10, 10)); }},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class QueuedInput : public ::testing::TestWithParam<Case> {
protected:
    QTemporaryDir settings;
    InputWatch watch;

    void SetUp() override {
        UseSettingsFolder(settings.path().toStdString());
        qApp->installEventFilter(&watch);
    }
    void TearDown() override {
        qApp->removeEventFilter(&watch);
        UseSettingsFolder("");
    }
};

TEST_P(QueuedInput, WaitsUntilTheCommandEndsAndThenActsAsIfItCameAfter) {
    const Case& c = GetParam();

    Outcome afterwards;
    {
        Session s;
        c.setUp(s);
        c.command(s);
        s.settle();
        c.input(s);
        s.settle();
        afterwards = s.outcome(c.savedName);
    }

    Session s;
    c.setUp(s);
    s.settle();
    c.input(s);
    watch.running = true;
    c.command(s);
    watch.running = false;
    EXPECT_EQ(watch.arrived, 0) << "input ran inside the command";
    s.settle();
    EXPECT_EQ(differences(afterwards, s.outcome(c.savedName)), "");
}

INSTANTIATE_TEST_SUITE_P(AtEachPointWhereACommandLetsEventsRun, QueuedInput,
                         ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });

// The pixel pick waits for the user's click on the view: that wait takes input.
TEST(QueuedInputPixelPick, TheWaitForAPickTakesTheClickOnTheView) {
    Session s;
    Editor& e = s.e;
    const Colour under = e.surfaces.picReal.Point(6, 7);
    s.queuePointer(QEvent::MouseButtonPress, cellCentre(6, 7));
    s.queuePointer(QEvent::MouseButtonRelease, cellCentre(6, 7));
    // Should the click never arrive, the wait is abandoned rather than hang.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { e.pickAbandoned = true; });
    giveUp.start(5000);
    const std::optional<Colour> picked = RequestPixelPick(e);
    ASSERT_TRUE(picked.has_value()) << "the click never reached the wait";
    EXPECT_EQ(*picked, under);
    EXPECT_FALSE(e.pick.PixelPickPending);
}

} // namespace

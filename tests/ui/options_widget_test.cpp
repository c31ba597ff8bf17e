// The Options and Rotate menus, Set as Cursor, the link labels and the help
// window in the real main window.
#include "app/links.h"
#include "app/ui/frm_main.h"
#include "platform/settings.h"
#include "support/main_window.h"
#include "transforms/rotate_flip.h"
#include "transforms/set_transparent.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

// Takes the place of the system's browser.
class Browser : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they arrive, so a test can check both which page was asked for and
    // that nothing else was.
    QList<QUrl> opened;
public slots:
    // Has to be a slot of a Q_OBJECT class, because QDesktopServices finds its handler by the
    // method's name at run time.
    void open(const QUrl& url) { opened << url; }
};

namespace {

struct Window : MainWindow {
    Window() : MainWindow({.ownFolder = true}) {}
    // Runs before the MainWindow part and its `w` are destroyed. The help window is a window of
    // its own, so it is looked up by object name among the application's top-level widgets.
    ~Window() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmHelp")
                top->close();
    }
    // Moves the mouse over `widget` at `at` as the window system would.
    void hover(QWidget* widget, QPoint at = {3, 3}) {
        // No button is held, so this is a plain hover. The global position is worked out from the
        // same point, so that both positions in the event agree.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so a test can read the label colours on
        // its next line.
        QApplication::sendEvent(widget, &move);
    }
    QColor textColour(const char* label) {
        return find<QLabel>(label)->palette().color(QPalette::WindowText);
    }
    // Null until a help window has been made, which the tests use as the sign that none was
    // opened.
    QTextBrowser* help() { return w.findChild<QTextBrowser*>("txtHelp"); }
};

TEST(OptionsWidgets, MenusHoldTheirItemsInOrder) {
    Window t;
    // Gives one string per item, its object name and its text with the & kept, so the comparison
    // covers order, separators and shortcut letters at once.
    auto items = [&](const char* menu) {
        QStringList names;
        for (QAction* a : t.find<QMenu>(menu)->actions())
            if (a->objectName() != "mnuExtract") // the import commands' item
                names << (a->isSeparator() ? "-" : a->objectName() + " " + a->text());
        return names;
    };
    EXPECT_EQ(t.find<QMenu>("mnuOther")->title(), "&Options");
    EXPECT_EQ(items("mnuOther"),
              (QStringList{"mnuChgPix Set &Transparent", "mnuHotSpot Set Cursor &Hot Spot",
                           "mnuClearHotSpot &Clear Cursor Hot Spot", "-",
                           "mnuAssoc &Associate program with Icon files (.ico)",
                           "mnuCurAssoc &Associate program with Cursor files (.cur)"}));
    EXPECT_EQ(t.find<QMenu>("nmuEffects")->title(), "&Rotate");
    EXPECT_EQ(items("nmuEffects"),
              (QStringList{"mnuRotateLeft Rotate 90 Degrees &Left",
                           "mnuRotateRight Rotate 90 Degrees &Right", "mnuHorz Flip &Horizonally",
                           "mnuVert Flip &Vertically"}));
}

TEST(OptionsWidgets, RotateAndFlipFromTheMenuThenUndo) {
    Window t;
    // Taken before any edit: the expected pictures are worked out from it, and two undos must lead
    // back to it.
    const Bitmap start = t.e().surfaces.picReal.image();
    t.find<QAction>("mnuRotateRight")->trigger();
    EXPECT_EQ(t.e().surfaces.picReal.image(), RotateRight(start));
    EXPECT_TRUE(t.e().document.ImageModified);
    t.find<QAction>("mnuVert")->trigger();
    EXPECT_EQ(t.e().surfaces.picReal.image(), FlipVertical(RotateRight(start)));
    // One undo for each of the two commands, the flip first and then the rotation.
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.e().surfaces.picReal.image(), start);
}

TEST(OptionsWidgets, SetTransparentWaitsForAClickInTheView) {
    Window t;
    // Two pixels of one colour, far apart: only the first gets the click, so the second shows that
    // the whole colour is replaced and not just the spot clicked.
    t.e().surfaces.picReal.PSet(3, 4, RGB(10, 20, 30));
    t.e().surfaces.picReal.PSet(30, 1, RGB(10, 20, 30));
    t.find<QAction>("mnuRotateLeft")->trigger(); // a repaint and a state
    t.find<QAction>("mnuRotateRight")->trigger();
    t.dialogs.answers = {Answer::Ok};
    QWidget* view = t.find("picContainer");
    bool clicked = false;
    // Queued before the command is triggered, because trigger() returns only after the pixel has
    // been picked. The timer fires while the command waits, and `clicked` being true right after
    // trigger() confirms it.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(t.e().pick.PixelPickPending);
        // The view draws each pixel as a 10 x 10 cell here, so 35 / 10 and 45 / 10 give pixel (3,
        // 4), the first one set above.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(35, 45));
        clicked = true;
    });
    t.find<QAction>("mnuChgPix")->trigger();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(t.e().surfaces.picReal.Point(3, 4), TransparentColor);
    EXPECT_EQ(t.e().surfaces.picReal.Point(30, 1), TransparentColor);
    EXPECT_EQ(t.dialogs.shown.at(0).text, ChgPixQuestion);
    EXPECT_TRUE(t.e().tools.DrawTool);
}

TEST(OptionsWidgets, SetAsCursorGivesTheWindowThePictureAndTakesItBack) {
    Window t;
    auto* button = t.find<QPushButton>("Command1");
    // The key identifies the pixmap's contents, so an equal key later means that the view's
    // pointer was not replaced.
    const qint64 viewPointer = t.find("picContainer")->cursor().pixmap().cacheKey();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "Set as Cursor");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Reset Cursor");
    EXPECT_EQ(t.w.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(t.w.cursor().hotSpot(), QPoint(16, 16));
    const QImage pointer = t.w.cursor().pixmap().toImage();
    EXPECT_EQ(pointer.size(), QSize(32, 32));
    // Transparent where the image is; the view keeps its own pointer.
    EXPECT_EQ(qAlpha(pointer.pixel(0, 0)), 0);
    EXPECT_EQ(t.find("picContainer")->cursor().pixmap().cacheKey(), viewPointer);

    // An edit's repaint brings the ordinary pointer back; the caption stays.
    t.find<QAction>("mnuHorz")->trigger();
    EXPECT_EQ(t.w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(button->text(), "Reset Cursor");
    // The caption still said Reset Cursor, so this click only resets, although the arrow is back
    // already. It takes another click to set the edited picture as the cursor.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Set as Cursor");
    EXPECT_EQ(t.w.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(t.w.cursor().shape(), Qt::BitmapCursor);
    // A horizontal flip moves column x to 31 - x, so the new pixel (0, 0) is the old (31, 0).
    EXPECT_EQ(t.w.cursor().pixmap().toImage().pixel(0, 0), pointer.pixel(31, 0))
        << "the flipped image";
}

TEST(OptionsWidgets, LinkLabelsTurnRedAndBlueAgainOnlyOverTheBackground) {
    Window t;
    auto* label7 = t.find<QLabel>("Label7");
    EXPECT_FALSE(label7->text().isEmpty());
    EXPECT_EQ(label7->toolTip(), label7->text());
    EXPECT_TRUE(label7->font().bold());
    EXPECT_TRUE(label7->font().underline());
    EXPECT_EQ(t.find<QLabel>("Label8")->text(), "online help");
    EXPECT_EQ(t.textColour("Label8"), QColor(0, 0, 255));

    // The point must lie on the words themselves, since the label's empty room counts as
    // background.
    t.hover(t.find("Label8"), {68, 8});
    EXPECT_EQ(t.textColour("Label8"), QColor(255, 0, 0));
    t.hover(t.find("Command1")); // a control: the label stays red
    t.hover(t.find("LabelX"));
    EXPECT_EQ(t.textColour("Label8"), QColor(255, 0, 0));
    t.hover(t.find("Label7"));
    EXPECT_EQ(t.textColour("Label7"), QColor(255, 0, 0));
    // A single move over the background turns both labels blue, including Label8, which the mouse
    // left several moves ago.
    t.hover(t.find("client"), {300, 350}); // the window's background
    EXPECT_EQ(t.textColour("Label7"), QColor(0, 0, 255));
    EXPECT_EQ(t.textColour("Label8"), QColor(0, 0, 255));

    // Only the text is the link; the label's room beyond it is background.
    t.e().links.Label7.caption = "Click this link!";
    // The caption was changed in the editor's state; sync() brings it to the label, whose text is
    // now too short to reach x = 328.
    t.w.sync();
    t.hover(t.find("Label7"));
    EXPECT_EQ(t.textColour("Label7"), QColor(255, 0, 0));
    t.hover(t.find("Label7"), {328, 8});
    EXPECT_EQ(t.textColour("Label7"), QColor(0, 0, 255));
    QTest::mouseClick(t.find("Label7"), Qt::LeftButton, Qt::NoModifier, {328, 8});
    EXPECT_EQ(t.help(), nullptr);
}

TEST(OptionsWidgets, TheLinksAndF1OpenTheShippedPagesInTheHelpWindow) {
    Window t;
    EXPECT_EQ(t.help(), nullptr);
    QTest::mouseClick(t.find("Label8"), Qt::LeftButton, Qt::NoModifier, {68, 8});
    ASSERT_NE(t.help(), nullptr);
    EXPECT_TRUE(t.help()->window()->isVisible());
    EXPECT_EQ(t.help()->documentTitle(), "Pixelkiln Help");
    // The title tells which page is loaded; a word from its body shows that the text came with it.
    EXPECT_TRUE(t.help()->toPlainText().contains("kilnconv"));

    QTest::mouseClick(t.find("Label7"), Qt::LeftButton, Qt::NoModifier, {3, 8});
    EXPECT_EQ(t.help()->documentTitle(), "Supporting Pixelkiln");

    // The help window has opened since, and Qt matches a window's shortcuts only while that window
    // is active.
    t.w.activateWindow();
    QTest::keyClick(&t.w, Qt::Key_F1);
    EXPECT_EQ(t.help()->documentTitle(), "Pixelkiln Help");
    EXPECT_EQ(t.w.findChildren<QTextBrowser*>().size(), 1) << "one help window, reused";
}

TEST(OptionsWidgets, AWebAddressInTheSettingsOpensInTheBrowser) {
    Window t;
    Browser browser;
    // The handler applies to the whole process and `browser` is a local object, so it is removed
    // again as soon as the click is done.
    QDesktopServices::setUrlHandler("https", &browser, "open");
    // Saved after the window was built, so the link must go by the setting as it is now and not as
    // it was at start-up.
    SaveSetting("HelpAddress", "https://example.org/pixelkiln/help");
    QTest::mouseClick(t.find("Label8"), Qt::LeftButton, Qt::NoModifier, {68, 8});
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://example.org/pixelkiln/help")});
    EXPECT_EQ(t.help(), nullptr) << "no help window for a web page";
}

} // namespace

#include "options_widget_test.moc"

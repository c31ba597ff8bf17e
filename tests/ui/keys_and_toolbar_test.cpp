// The habits of the real window: keys spelt out for every desktop, the
// checked button of the tool in force, Escape for Cancel Select, and the
// program's icon.
#include "app/ui/frm_main.h"
#include "app/ui/program_icon.h"
#include "import/picture_loader.h"
#include "support/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Keys go to the window as a whole and mouse events straight to the view, so shortcuts and drawing
// can be mixed in one test as a user would mix them.
class KeysWindow : public MainWindowTest {
protected:
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&w, k, m); }
    // Button names count from 1 to 12. Any other index gives null, which checked() would
    // dereference without a look.
    QToolButton* button(int index) {
        return w.findChild<QToolButton*>(QString("Toolbar1_Button%1").arg(index));
    }
    // The indices of the checked toolbar buttons.
    std::vector<int> checked() {
        // Collects every checked button instead of stopping at the first, so comparing with a
        // one-element list proves both that the tool is checked and that no other button is.
        std::vector<int> out;
        for (int i = 1; i <= 12; ++i)
            if (button(i)->isChecked())
                out.push_back(i);
        return out;
    }
    // b is the button that changed and held is what is still down after the event: a press passes
    // left and left, a move none and left, a release left and none. sendEvent delivers at once, so
    // a test may check the state on its next line.
    void pointer(QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held, QPointF at) {
        QMouseEvent ev(type, at, view->mapToGlobal(at), b, held, Qt::NoModifier);
        QApplication::sendEvent(view, &ev);
    }
    void drag(QPointF from, QPointF to) {
        pointer(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        pointer(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        pointer(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    }
    // Even a stroke on one spot sends press, move and release. Cells are 10 pixels wide, so {55,
    // 55} lies in the middle of cell (5, 5).
    void stroke(QPointF at) { drag(at, at); }
};

// The offscreen platform, like a plain X session, gives no standard keys:
// only keys spelt out work here.
TEST_F(KeysWindow, SaveAsNewAndExitKeysWorkWithoutTheDesktopsStandardKeys) {
    // One empty answer for each of the two requests: no file is chosen, so the sample still has
    // none when Ctrl+S is pressed.
    dialogs.saves = {std::nullopt, std::nullopt};
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.saveRequests.size(), 1u) << "Ctrl+Shift+S";
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveRequests.size(), 2u) << "Ctrl+S: the sample has no file, Save asks";

    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.windowTitle(), "Pixelkiln 3.0 [Untitled]") << "Ctrl+N";
    // Comparing the whole list also fails if Exit gains a second key.
    EXPECT_EQ(w.findChild<QAction*>("mnuExit")->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)});
}

TEST_F(KeysWindow, RedoAnswersCtrlYAndCtrlShiftZOnlyWhileItCanRedo) {
    key(Qt::Key_N, Qt::ControlModifier);
    stroke({55, 55});
    const Bitmap drawn = e.surfaces.picReal.image();
    for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        key(Qt::Key_Z, Qt::ControlModifier);
        // Proves that the undo changed the image; otherwise the comparison after the redo would
        // pass even if the key did nothing.
        ASSERT_NE(e.surfaces.picReal.image(), drawn);
        key(redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(e.surfaces.picReal.image(), drawn) << QKeySequence(redo).toString().toStdString();
        // Each round ends with the counts it began with, 2 and 0, so the second key is tried from
        // the same state as the first.
        EXPECT_EQ(e.history.undoSize(), 2u);
        EXPECT_EQ(e.history.redoSize(), 0u);
    }
    // Nothing to redo: neither key does anything, and Ctrl+Shift+Z is no Undo.
    key(Qt::Key_Y, Qt::ControlModifier);
    // Taken as an Undo, this key would lower the undo count from 2 to 1 and change the image.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e.surfaces.picReal.image(), drawn);
    EXPECT_EQ(e.history.undoSize(), 2u);
}

TEST_F(KeysWindow, TheToolInForceIsTheOneCheckedButtonHoweverItWasChosen) {
    // The braces make a list holding the number 4; round brackets would make four zeros.
    EXPECT_EQ(checked(), std::vector<int>{4}) << "Draw after start-up";
    // Buttons 1 to 10 are the tools. The order matters: Pick Color (3) is clicked while Fill Area
    // (2) is in force, which it can be armed over, whereas Select Area (6) would refuse it.
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseClick(button(i), Qt::LeftButton);
        EXPECT_EQ(checked(), std::vector<int>{i}) << "button " << i;
    }
    QTest::mouseClick(button(4), Qt::LeftButton);
    // The loop left button 10 checked, so the first click chooses Draw and only this one meets a
    // button already checked, which a plain checkable button would switch off.
    QTest::mouseClick(button(4), Qt::LeftButton);
    EXPECT_EQ(checked(), std::vector<int>{4}) << "clicking the checked button keeps it";

    key(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_EQ(checked(), std::vector<int>{10}) << "a key";
    key(Qt::Key_E);
    key(Qt::Key_I);
    EXPECT_EQ(checked(), std::vector<int>{3}) << "Pick Color armed over Erase";
    // The pick does not go back to Erase, the tool it was armed over, unlike the Fill Area case
    // below.
    stroke({55, 55});
    EXPECT_EQ(checked(), std::vector<int>{4}) << "the pick falls back to Draw";

    key(Qt::Key_G);
    key(Qt::Key_I);
    stroke({55, 55});
    EXPECT_EQ(checked(), std::vector<int>{2}) << "a pick over Fill Area leaves Fill Area";

    key(Qt::Key_M);
    QTest::mouseClick(button(3), Qt::LeftButton);
    EXPECT_EQ(checked(), std::vector<int>{6}) << "Pick Color is refused over Select Area";

    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(checked(), std::vector<int>{4}) << "New chooses Draw";
    // Undo and Redo are commands, not tools; being uncheckable they can't turn up in checked().
    EXPECT_FALSE(button(11)->isCheckable());
    EXPECT_FALSE(button(12)->isCheckable());
}

// Each toolbar button as the user meets it: its name, its tip with the key
// spelt out, and the key that chooses it (the checked button shows the tool).
struct ToolbarCase {
    // The number in both the button's name and its "toolShortcut" action's name.
    int index;
    const char* name;
    const char* tip;
    QKeySequence key; // empty: no key of its own
};

// The test presses the keys in this order, each on the tool the row before left in force, so
// moving the Pick Color row below Select Area would make it fail.
const ToolbarCase ToolbarCases[] = {
    {1, "Erase", "Erase (E)", QKeySequence(Qt::Key_E)},
    {2, "Fill Area", "Fill Area (G)", QKeySequence(Qt::Key_G)},
    {3, "Pick Color", "Pick Color (I)", QKeySequence(Qt::Key_I)},
    {4, "Draw", "Draw (B)", QKeySequence(Qt::Key_B)},
    {5, "Draw Line", "Draw Line (L)", QKeySequence(Qt::Key_L)},
    {6, "Select Area", "Select Area (M)", QKeySequence(Qt::Key_M)},
    {7, "Draw Circle", "Draw Circle (C)", QKeySequence(Qt::Key_C)},
    {8, "Filled Circle", "Filled Circle (Shift+C)", QKeySequence(Qt::SHIFT | Qt::Key_C)},
    {9, "Draw Rectangle", "Draw Rectangle (R)", QKeySequence(Qt::Key_R)},
    {10, "Filled Rectangle", "Filled Rectangle (Shift+R)", QKeySequence(Qt::SHIFT | Qt::Key_R)},
    {11, "Undo", "Undo (Ctrl+Z)", QKeySequence()},
    {12, "Redo", "Redo (Ctrl+Y)", QKeySequence()},
};

TEST_F(KeysWindow, EveryToolbarButtonCarriesItsNameTipAndKey) {
    for (const ToolbarCase& c : ToolbarCases) {
        SCOPED_TRACE(c.name);
        QToolButton* b = button(c.index);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), c.tip);
        EXPECT_EQ(b->accessibleName(), c.name);
        EXPECT_EQ(b->iconSize(), QSize(16, 16));
        // Two columns 24 wide and rows 22 high, filled left to right: button 8 has 7 % 2 = 1 and 7
        // / 2 = 3, so it sits at (24, 66).
        EXPECT_EQ(b->geometry(), QRect(((c.index - 1) % 2) * 24, ((c.index - 1) / 2) * 22, 24, 22));
        auto* shortcut = w.findChild<QAction*>(QString("toolShortcut%1").arg(c.index));
        // Undo and Redo must have no tool shortcut of their own, although their tips name a key;
        // the rest of the loop needs one and is skipped.
        if (c.key.isEmpty()) {
            EXPECT_EQ(shortcut, nullptr);
            continue;
        }
        ASSERT_NE(shortcut, nullptr);
        EXPECT_EQ(shortcut->shortcut(), c.key);
        EXPECT_EQ(shortcut->text(), c.name);
        // Pick Color arms over the tool before it (Fill Area), which it may.
        const QKeyCombination k = c.key[0];
        key(k.key(), k.keyboardModifiers());
        EXPECT_EQ(checked(), std::vector<int>{c.index});
    }
}

TEST_F(KeysWindow, EscapeCancelsASelectionOrAFloatingPictureAndNothingElse) {
    key(Qt::Key_Escape);
    EXPECT_TRUE(e.tools.DrawTool) << "with nothing selected Escape chooses no tool";

    key(Qt::Key_M);
    drag({45, 75}, {65, 85});
    // Without a visible selection here, the checks after Escape would pass with nothing cancelled.
    ASSERT_TRUE(e.overlays.shRect.visible);
    ASSERT_TRUE(e.overlays.picMove.visible);
    key(Qt::Key_Escape);
    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_FALSE(e.overlays.picMove.visible);
    EXPECT_TRUE(e.selection.MarqueeReady) << "ready for a new marquee";

    // Taken after the selection is cancelled and before the first paste, so it is the image both
    // dropped pictures must leave untouched.
    const Bitmap before = e.surfaces.picReal.image();
    clipboard.content = Bitmap(3, 3, RGB(0, 0, 255));
    w.sync(); // as the system clipboard's change would
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(e.paste.PasteFloating);
    key(Qt::Key_Escape);
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_FALSE(e.overlays.shRect.visible);

    // While the picture is dragged its marquee is hidden; Escape still drops it.
    key(Qt::Key_V, Qt::ControlModifier);
    // The press in cell (0, 0) takes hold of the pasted picture and the move carries it to cell
    // (9, 9).
    pointer(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 5});
    pointer(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {95, 95});
    ASSERT_TRUE(e.paste.PasteDragging);
    ASSERT_FALSE(e.overlays.shRect.visible);
    key(Qt::Key_Escape);
    // The button comes up only after Escape, so this late release must not stamp the picture that
    // was dropped.
    pointer(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {95, 95});
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_EQ(e.surfaces.picReal.image(), before) << "nothing was stamped";
}

TEST_F(KeysWindow, TheWindowCarriesTheProgramsIconAtEverySize) {
    const QIcon icon = w.windowIcon();
    for (int size : ProgramIconSizes) {
        // QIcon may shrink a larger picture to the size asked for, so the right size alone proves
        // little; availableSizes shows that the icon really holds this one.
        const QPixmap p = icon.pixmap(QSize(size, size));
        EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
    // The 32 x 32 one is the icon file drawn in the editor, pixel for pixel.
    KilnError error;
    const std::optional<Bitmap> drawn = LoadPicture(KILN_ICON_DIR "/pixelkiln.ico", error);
    ASSERT_TRUE(drawn.has_value()) << error.message();
    const QImage shown =
        icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(32, 32));
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Colour c = drawn->at(x, y);
            const QRgb p = shown.pixel(x, y);
            if (c == TransparentColor) {
                // Only the alpha counts here, since the colour under a fully transparent pixel is
                // never seen.
                EXPECT_EQ(qAlpha(p), 0) << x << ", " << y;
                ++transparent;
            } else {
                // qRgb sets alpha to 255, so this also requires the pixel to be fully opaque.
                EXPECT_EQ(p, qRgb(redOf(c), greenOf(c), blueOf(c))) << x << ", " << y;
            }
        }
    // Makes sure the transparent branch above was really exercised, by more than 100 of the 1024
    // pixels.
    EXPECT_GT(transparent, 100) << "the icon has a transparent surround";
}

} // namespace

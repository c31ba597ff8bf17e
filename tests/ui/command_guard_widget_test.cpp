// In the real window no failure of a command ends the program, whether the
// command comes from a menu item or from the mouse on the view; and the
// window shows the hourglass when the core asks for it.
#include "app/ui/frm_main.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <new>

namespace {

class OutOfMemoryClipboard : public MemoryClipboard {
public:
    std::optional<Bitmap> getBitmap() const override { throw std::bad_alloc(); }
};

// Runs out of memory at the first message it is asked to show.
class FailingDialogs : public ScriptedDialogs {
public:
    bool failed = false;
    Answer message(const Message& m) override {
        if (!failed) {
            failed = true;
            throw std::bad_alloc();
        }
        return ScriptedDialogs::message(m);
    }
};

TEST(CommandGuard, APasteThatRunsOutOfMemoryIsReportedAndTheWindowGoesOn) {
    ScriptedDialogs dialogs;
    OutOfMemoryClipboard clipboard;
    clipboard.content = Bitmap(1, 1);
    FrmMain w{dialogs, clipboard};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const Bitmap before = w.editor().surfaces.picReal.image();
    auto* paste = w.findChild<QAction*>("MnuEditOpts_5");
    ASSERT_NE(paste, nullptr);
    w.sync();
    ASSERT_TRUE(paste->isEnabled());

    paste->trigger();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Error # 7 - Out of memory");
    EXPECT_EQ(w.editor().surfaces.picReal.image(), before);
    EXPECT_EQ(w.editor().history.undoSize(), 1u);
    EXPECT_FALSE(w.editor().paste.PasteFloating);
    EXPECT_TRUE(w.isVisible());
}

TEST(CommandGuard, AFailureInAViewClickIsReported) {
    FailingDialogs dialogs;
    MemoryClipboard clipboard;
    FrmMain w{dialogs, clipboard};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_M); // Select Area
    ASSERT_TRUE(w.editor().tools.SelectTool);
    QWidget* view = w.findChild<QWidget*>("picContainer");
    ASSERT_NE(view, nullptr);

    // A click without a drag shows a hint; showing it runs out of memory.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(45, 45));

    EXPECT_TRUE(dialogs.failed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Error # 7 - Out of memory");
    EXPECT_TRUE(w.editor().tools.SelectTool);
    EXPECT_TRUE(w.editor().selection.MarqueeReady);
    EXPECT_FALSE(w.editor().selection.MarqueeDragging);
}

TEST(CommandGuard, TheWindowShowsTheHourglassWhenAsked) {
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    FrmMain w{dialogs, clipboard};
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "none left from start-up";
    {
        const Hourglass busy(w.editor().host);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

// Set as Cursor on a real X server: with a hot spot set, the pointer the
// server shows over the window clicks at it (read back through XFixes).
#include "app/ui/frm_main.h"
#include "support/fakes.h"
#include "system/set_as_cursor.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

struct Shown {
    int width = 0, height = 0, xhot = -1, yhot = -1;
};

// The cursor the server shows now.
Shown currentCursor(Display* display) {
    Shown s;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        s = {image->width, image->height, image->xhot, image->yhot};
        XFree(image);
    }
    return s;
}

TEST(SetAsCursorOnX, ThePointerOverTheWindowClicksAtTheHotSpot) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "needs an X server";
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    FrmMain w{dialogs, clipboard, FrmMainOptions{"", dir.path().toStdString()}};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A point of the window's own background, below the toolbar.
    QCursor::setPos(w.centralWidget()->mapToGlobal(QPoint(30, 160)));

    const struct {
        std::optional<HotSpot> hot;
        int xhot, yhot;
    } rows[] = {{HotSpot{3, 29}, 3, 29}, {HotSpot{31, 0}, 31, 0}, {std::nullopt, 16, 16}};
    auto* command1 = w.findChild<QPushButton*>("Command1");
    ASSERT_NE(command1, nullptr);
    for (const auto& r : rows) {
        w.editor().document.CursorHotSpot = r.hot;
        command1->click(); // Set as Cursor
        ASSERT_EQ(w.editor().cursorTryOut.Command1Caption, ResetCursorCaption);
        // The server takes the new cursor once the window's requests reach it.
        Shown s;
        for (int i = 0; i < 100 && (s.xhot != r.xhot || s.yhot != r.yhot); ++i) {
            QTest::qWait(20);
            s = currentCursor(display);
        }
        EXPECT_EQ(s.width, 32);
        EXPECT_EQ(s.height, 32);
        EXPECT_EQ(s.xhot, r.xhot);
        EXPECT_EQ(s.yhot, r.yhot);
        command1->click(); // Reset Cursor
    }
    XCloseDisplay(display);
}

} // namespace

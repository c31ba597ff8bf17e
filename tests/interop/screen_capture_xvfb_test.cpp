// Capture from Screen in the real windows on a real X server: a window of ours
// fills the screen with a known picture, xdotool moves and clicks the pointer
// as a user would, and the block must be the screen pixels up and to the left
// of the pointer (868-899, 668-699 for the pointer at 900, 700). Run also with QT_SCALE_FACTOR=2:
// the pointer and the expectations are in screen pixels.
#include "app/ui/frm_grab.h"
#include "app/ui/frm_main.h"
#include "support/event_wait.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QRgb where(int x, int y) {
    return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
}

// A frameless window over the whole screen that shows where(x, y) at every
// screen pixel (x, y), whatever the scale factor.
class PatternWindow : public QWidget {
public:
    PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
        QScreen* s = QGuiApplication::primaryScreen();
        const double dpr = s->devicePixelRatio();
        picture_ = QImage(s->geometry().size() * dpr, QImage::Format_RGB32);
        for (int y = 0; y < picture_.height(); ++y)
            for (int x = 0; x < picture_.width(); ++x)
                picture_.setPixel(x, y, where(x, y));
        picture_.setDevicePixelRatio(dpr);
        setGeometry(s->geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(QPointF(0, 0), picture_);
    }

private:
    QImage picture_;
};

void xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    waitForEnd(p);
    ASSERT_EQ(p.state(), QProcess::NotRunning) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
}

// Screen pixels of a logical global position.
QPoint screenPixels(QPointF logical) {
    const double dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
    return QPoint(qRound(logical.x() * dpr), qRound(logical.y() * dpr));
}

// Moves the pointer to a screen pixel and waits until the server has it there.
void movePointer(QPoint to) {
    xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    EXPECT_TRUE(waitFor([&] { return (screenPixels(QCursor::pos()) - to).manhattanLength() <= 1; }))
        << to.x() << ", " << to.y();
}

struct Desk {
    PatternWindow pattern;
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    FrmMain w{dialogs, clipboard};
    Desk() {
        pattern.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pattern));
        // The editor hangs off the left edge, so that on the default screen
        // scaled by 2 its button is on the screen and the picture shows to its
        // right.
        w.move(-250, 0);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.raise();
    }
    // Presses Capture from Screen with the pointer; returns the window.
    QPointer<FrmGrab> openCapture() {
        auto* cmdGrab = w.findChild<QPushButton*>("cmdGrab");
        movePointer(screenPixels(cmdGrab->mapToGlobal(cmdGrab->rect().center())));
        xdotool({"click", "1"});
        QPointer<FrmGrab> g;
        EXPECT_TRUE(waitFor([&] {
            g = w.findChild<FrmGrab*>("frmGrab");
            return g && g->isVisible();
        })) << (dialogs.shown.empty() ? std::string() : dialogs.shown.back().text);
        if (g) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(g));
        }
        return g;
    }
};

TEST(CaptureInterop, APointerClickAndCaptureTakeTheScreenBlock) {
    Desk d;
    QPointer<FrmGrab> g = d.openCapture();
    ASSERT_TRUE(g);
    movePointer({900, 700});
    xdotool({"click", "3"});
    ASSERT_TRUE(waitFor([&] { return g->popupMenu()->isVisible(); }));
    xdotool({"key", "c"});
    ASSERT_TRUE(waitFor([&] { return g.isNull(); }));

    const Bitmap& image = d.w.editor().surfaces.picReal.image();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb want = where(868 + x, 668 + y);
            ASSERT_EQ(image.at(x, y), RGB(qRed(want), qGreen(want), qBlue(want))) << x << ", " << y;
        }
    EXPECT_TRUE(d.w.editor().document.ImageModified);
}

TEST(CaptureInterop, EscapeLeavesTheImageAlone) {
    Desk d;
    const Bitmap before = d.w.editor().surfaces.picReal.image();
    QPointer<FrmGrab> g = d.openCapture();
    ASSERT_TRUE(g);
    movePointer({800, 600});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return g.isNull(); }));
    EXPECT_EQ(d.w.editor().surfaces.picReal.image(), before);
    EXPECT_FALSE(d.w.editor().document.ImageModified);
}

} // namespace

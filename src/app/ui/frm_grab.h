// The capture window frmGrab: a borderless window over the whole screen that
// shows the snapshot taken when it opened, with the inverted square Shape1
// following the pointer and the pop-up menu mnuPopup after a click. Its state
// and commands live in import/screen_capture.h; this class only turns events
// into calls on them and draws the result.
//
// The snapshot is drawn one snapshot pixel to a screen pixel whatever the
// screen's scale factor, and pointer positions are mapped onto snapshot
// pixels, so the square always covers the block that Capture takes.
// Escape closes the window like Abort.
#pragma once

#include "import/screen_capture.h"

#include <QImage>
#include <QWidget>
#include <functional>

struct Editor;
class QMenu;
class QScreen;

class FrmGrab : public QWidget {
    Q_OBJECT
public:
    // `afterCapture` lets the main window show the captured image. The window
    // deletes itself when it closes.
    FrmGrab(Editor& e, std::function<void()> afterCapture, QWidget* owner);

    // Takes a snapshot of the screen under the pointer and shows the window
    // over it. When no snapshot can be had, says why and closes.
    void GrabIcon();
    // Shows the window over `screen` with a snapshot already taken.
    void showSnapshot(const QImage& snapshot, QScreen* screen);

    // The key that closes the window like Abort.
    static constexpr Qt::Key AbortKey = Qt::Key_Escape;

    const GrabState& state() const { return g_; }
    QMenu* popupMenu() const { return mnuPopup_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QPoint snapshotPixel(const QPointF& pos) const;
    // The window area of a rectangle of snapshot pixels, with a pixel to spare.
    QRect logicalArea(const QRect& pixels) const;
    QRect shape1Pixels() const;
    void repaintChanged(const QRect& before);

    Editor& e_;
    std::function<void()> afterCapture_;
    GrabState g_;
    QImage snapshot_;
    SnapshotMapping mapping_;
    QMenu* mnuPopup_ = nullptr;
};

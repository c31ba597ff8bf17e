/*
 * Takes a picture of one screen, shows it over that screen and lets the user pick a block of it.
 * GrabIcon gets the snapshot and showSnapshot fills snapshot_, g_ and mapping_ before the window
 * appears, as painting and the mouse handlers rely on all three. Each mouse handler notes the area
 * now covered, lets a command change g_, and has repaintChanged redraw only the old and new areas.
 */
#include "app/ui/frm_grab.h"

#include "app/editor.h"
#include "app/ui/qt_convert.h"
#include "app/ui/screen_snapshot.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

Bitmap bitmapOf(const QImage& image) {
    // In this format a scan line is an array of QRgb values, which the cast below depends on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap b(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            b.at(x, y) = RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return b;
}

} // namespace

FrmGrab::FrmGrab(Editor& e, std::function<void()> afterCapture, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      e_(e), afterCapture_(std::move(afterCapture)) {
    setObjectName("frmGrab");
    // Once closed, the window is deleted, so close() comes last wherever it is called here.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt does not clear the background first; paintEvent must therefore cover the whole window,
    // which the snapshot does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held and the square would not
    // follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);

    mnuPopup_ = new QMenu(this);
    mnuPopup_->setObjectName("mnuPopup");
    QAction* save = mnuPopup_->addAction("&Capture");
    save->setObjectName("mnuPopupSave");
    QAction* reselect = mnuPopup_->addAction("&Reselect");
    reselect->setObjectName("mnuPopupReselect");
    QAction* abort = mnuPopup_->addAction("&Abort");
    abort->setObjectName("mnuPopupAbort");
    connect(save, &QAction::triggered, this, [this] {
        mnuPopupSave_Click(e_, g_);
        if (afterCapture_)
            afterCapture_();
        close();
    });
    connect(reselect, &QAction::triggered, this, [this] {
        const QRect before = shape1Pixels();
        mnuPopupReselect_Click(g_);
        repaintChanged(before);
    });
    connect(abort, &QAction::triggered, this, &QWidget::close);
}

void FrmGrab::GrabIcon() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // No screen is found when the pointer's position lies outside them all.
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    std::string error;
    const std::optional<QImage> shot = snapshotScreen(screen, error);
    if (!shot) {
        e_.dialogs.message({"The screen could not be captured: " + error + ".", app::Title,
                            Buttons::Ok, MessageIcon::Exclamation});
        // Deletion waits for the event loop, as this method is still running on the object.
        deleteLater();
        return;
    }
    showSnapshot(*shot, screen);
}

void FrmGrab::showSnapshot(const QImage& snapshot, QScreen* screen) {
    snapshot_ = snapshot.convertToFormat(QImage::Format_RGB32);
    // The image may carry the screen's scale factor; with a ratio of 1 its size and drawing
    // positions count plain pixels.
    snapshot_.setDevicePixelRatio(1);
    // The leading :: picks the free function; inside the class the plain name would mean this
    // class's own method.
    g_ = ::GrabIcon(bitmapOf(snapshot_));
    const QRect area = screen->geometry();
    // Logical size against snapshot size: an area 1280 wide with a snapshot 1920 wide makes each
    // snapshot pixel two thirds of a logical unit.
    mapping_ = {double(area.width()), double(area.height()), snapshot_.width(), snapshot_.height()};
    setScreen(screen);
    setGeometry(area);
    showFullScreen();
    raise();
    activateWindow();
    setFocus();
}

QPoint FrmGrab::snapshotPixel(const QPointF& pos) const {
    return {mapping_.toSnapshotX(pos.x()), mapping_.toSnapshotY(pos.y())};
}

// QRect::right() is the last pixel inside, so the far edge is one further. At two logical units to
// three pixels, a rectangle from 10 with width 32 has edges 6.67 and 28; rounding outwards and the
// spare pixel give 5 and 29. Rounding inwards could leave traces of the old square.
QRect FrmGrab::logicalArea(const QRect& pixels) const {
    const double left = mapping_.toLogicalX(pixels.left());
    const double top = mapping_.toLogicalY(pixels.top());
    const double right = mapping_.toLogicalX(pixels.right() + 1);
    const double bottom = mapping_.toLogicalY(pixels.bottom() + 1);
    return QRect(QPoint(int(std::floor(left)) - 1, int(std::floor(top)) - 1),
                 QPoint(int(std::ceil(right)) + 1, int(std::ceil(bottom)) + 1));
}

// The area that the square and the picked picture cover together, in snapshot pixels; empty when
// neither is visible, which repaintChanged takes as nothing to redraw.
QRect FrmGrab::shape1Pixels() const {
    const ShapeOverlay& s = g_.Shape1;
    if (!s.visible && !g_.Picture1.visible)
        return {};
    QRect r(int(std::lround(s.left)), int(std::lround(s.top)), int(std::lround(s.width)),
            int(std::lround(s.height)));
    if (g_.Picture1.visible)
        r |= QRect(g_.Picture1.left, g_.Picture1.top, GrabSide, GrabSide);
    return r;
}

void FrmGrab::repaintChanged(const QRect& before) {
    const QRect now = shape1Pixels();
    // The old area is redrawn to wipe the square away, the new one to show it.
    if (!before.isEmpty())
        update(logicalArea(before));
    if (!now.isEmpty())
        update(logicalArea(now));
}

void FrmGrab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QRectF(rect()), snapshot_);
    // From here on in snapshot pixels: one of them is one screen pixel.
    p.scale(mapping_.toLogicalX(1), mapping_.toLogicalY(1));
    // The picture goes over the snapshot and the outline over both, so the order of drawing
    // matters.
    if (g_.Picture1.visible)
        p.drawImage(QPoint(g_.Picture1.left, g_.Picture1.top), toQImage(g_.Picture1.pixels));
    for (const OutlinePixel& o : shape1Outline(g_))
        p.fillRect(QRect(o.x, o.y, 1, 1), toQColor(o.colour));
}

void FrmGrab::mouseMoveEvent(QMouseEvent* ev) {
    const QRect before = shape1Pixels();
    const QPoint px = snapshotPixel(ev->position());
    frmGrab_MouseMove(g_, px.x(), px.y());
    repaintChanged(before);
}

void FrmGrab::mousePressEvent(QMouseEvent*) {
    const QRect before = shape1Pixels();
    // No position is passed: the command works from where the last move left the square in g_.
    frmGrab_MouseDown(g_);
    repaintChanged(before);
}

void FrmGrab::mouseReleaseEvent(QMouseEvent* ev) {
    const QRect before = shape1Pixels();
    frmGrab_MouseUp(g_);
    repaintChanged(before);
    // Lets the repaint just asked for reach the screen before the menu opens.
    QCoreApplication::processEvents();
    mnuPopup_->popup(ev->globalPosition().toPoint());
}

void FrmGrab::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == AbortKey) {
        close();
        return;
    }
    QWidget::keyPressEvent(ev);
}

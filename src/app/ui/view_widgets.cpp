#include "app/ui/view_widgets.h"

#include "app/editor.h"
#include "app/ui/qt_convert.h"
#include "selection/marquee.h"
#include "tools/dispatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

int buttonValue(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int buttonMask(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

void drawHotSpotMarker(QPainter& p, HotSpot h, int pitch) {
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Rectangles that never overlap, since a pixel inverted twice would show
    // its own colour again.
    auto invert = [&](int x, int y, int w, int hgt) { p.fillRect(x, y, w, hgt, Qt::white); };
    const int x = h.x * pitch, y = h.y * pitch;
    if (pitch == 1) {
        invert(x - 1, y, 1, 1);
        invert(x + 1, y, 1, 1);
        invert(x, y - 1, 1, 1);
        invert(x, y + 1, 1, 1);
    } else {
        // The cell's interior runs from x + 1 to x + 9 between grid lines.
        invert(x + 1, y + 1, 9, 1);
        invert(x + 1, y + 9, 9, 1);
        invert(x + 1, y + 2, 1, 7);
        invert(x + 9, y + 2, 1, 7);
        invert(x + 3, y + 5, 5, 1);
        invert(x + 5, y + 3, 1, 2);
        invert(x + 5, y + 6, 1, 2);
    }
    p.restore();
}

// ViewWidget ------------------------------------------------------------------

ViewWidget::ViewWidget(Editor& e, QWidget* parent) : QWidget(parent), e_(e) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    refreshAll();
}

void ViewWidget::refreshAll() {
    image_ = toQImage(e_.surfaces.picContainer.image());
    update();
}

void ViewWidget::refreshRect(const QRect& r) {
    updateQImage(image_, e_.surfaces.picContainer.image(), r);
    update(r);
}

ViewWidget::OverlayState ViewWidget::overlayState() const {
    const PictureOverlay& m = e_.overlays.picMove;
    return {e_.overlays.Shape1,
            e_.overlays.shRect,
            e_.overlays.Line2,
            m.visible,
            m.left,
            m.top,
            m.width,
            m.height,
            e_.document.CursorHotSpot};
}

void ViewWidget::dispatch(const std::function<void()>& call) {
    if (runCommand)
        runCommand(call);
    else
        call();
}

void ViewWidget::syncOverlays() {
    if (!(overlayState() == painted_))
        update();
}

bool ViewWidget::overPicMove(const QPointF& p) const {
    const PictureOverlay& m = e_.overlays.picMove;
    return m.visible && p.x() >= m.left && p.y() >= m.top && p.x() < m.left + m.width &&
           p.y() < m.top + m.height;
}

namespace {

void drawShape(QPainter& p, const ShapeOverlay& s) {
    const QRectF r(s.left, s.top, s.width, s.height);
    if (s.inverted) {
        // The marquee: a one-pixel border that inverts what lies under it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 1,
                 s.borderStyle == BorderStyle::DashDot ? Qt::DashDotLine : Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(s.left, s.top, s.width - 1, s.height - 1));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    QPen pen(toQColor(s.borderColor), s.borderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(s.fillStyle == FillStyle::Solid ? QBrush(toQColor(s.fillColor)) : Qt::NoBrush);
    if (s.form == ShapeForm::Oval)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}

} // namespace

void ViewWidget::paintEvent(QPaintEvent*) {
    painted_ = overlayState();
    QPainter p(this);
    p.drawImage(0, 0, image_);
    if (e_.overlays.picMove.visible && !e_.overlays.picMove.picture.empty())
        p.drawImage(e_.overlays.picMove.left, e_.overlays.picMove.top,
                    toQImage(e_.overlays.picMove.picture));
    if (e_.overlays.Line2.visible) {
        QPen pen(toQColor(e_.overlays.Line2.color), e_.overlays.Line2.width, Qt::SolidLine,
                 Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(e_.overlays.Line2.x1, e_.overlays.Line2.y1),
                   QPointF(e_.overlays.Line2.x2, e_.overlays.Line2.y2));
    }
    if (e_.overlays.Shape1.visible)
        drawShape(p, e_.overlays.Shape1);
    if (e_.overlays.shRect.visible)
        drawShape(p, e_.overlays.shRect);
    if (e_.document.CursorHotSpot)
        drawHotSpotMarker(p, *e_.document.CursorHotSpot, 10);
}

void ViewWidget::mousePressEvent(QMouseEvent* ev) {
    const QPointF pos = ev->position();
    const int button = buttonValue(ev->button());
    if (button == 0)
        return;
    dispatch([&] {
        if (overPicMove(pos))
            picMove_MouseDown(e_, button, pos.x() - e_.overlays.picMove.left,
                              pos.y() - e_.overlays.picMove.top);
        else
            viewPress(e_, button, pos.x(), pos.y());
    });
}

void ViewWidget::mouseMoveEvent(QMouseEvent* ev) {
    const QPointF pos = ev->position();
    if (overPicMove(pos) && ev->buttons() == Qt::NoButton)
        return;
    const int buttons = buttonMask(ev->buttons());
    dispatch([&] { viewMove(e_, buttons, pos.x(), pos.y()); });
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* ev) {
    const QPointF pos = ev->position();
    const int button = buttonValue(ev->button());
    if (button == 0)
        return;
    dispatch([&] { viewRelease(e_, button, pos.x(), pos.y()); });
}

// BitmapWidget ----------------------------------------------------------------

BitmapWidget::BitmapWidget(std::function<const Bitmap&()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setMouseTracking(true);
}

void BitmapWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, toQImage(source_()));
    if (overlay)
        overlay(p);
}

void BitmapWidget::mousePressEvent(QMouseEvent* ev) {
    if (onPress && buttonValue(ev->button()) != 0)
        onPress(buttonValue(ev->button()), ev->position());
}

void BitmapWidget::mouseMoveEvent(QMouseEvent* ev) {
    if (onMove)
        onMove(ev->position());
}

// SwatchWidget ----------------------------------------------------------------

SwatchWidget::SwatchWidget(std::function<Colour()> colour, QWidget* parent)
    : QWidget(parent), colour_(std::move(colour)) {
    setMouseTracking(true);
}

void SwatchWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(colour_()));
    // A sunken edge, as the palette cells have.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(Qt::white);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

void SwatchWidget::mousePressEvent(QMouseEvent* ev) {
    if (onPress && buttonValue(ev->button()) != 0)
        onPress(buttonValue(ev->button()));
}

void SwatchWidget::mouseMoveEvent(QMouseEvent*) {
    if (onMove)
        onMove();
}

// AnyButton -------------------------------------------------------------------

void AnyButton::mousePressEvent(QMouseEvent* ev) {
    // The chooser opens on the press itself, as it does for either button.
    if (onPress && buttonValue(ev->button()) != 0) {
        ev->accept();
        onPress(buttonValue(ev->button()));
        return;
    }
    QPushButton::mousePressEvent(ev);
}

void AnyButton::keyPressEvent(QKeyEvent* ev) {
    if (onPress &&
        (ev->key() == Qt::Key_Space || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)) {
        onPress(1);
        return;
    }
    QPushButton::keyPressEvent(ev);
}

void PaintedWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_(p, rect());
}

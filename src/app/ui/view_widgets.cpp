/*
 * Paints the editor's surfaces and overlays and turns mouse, wheel and key events into core calls
 * or callbacks. ViewWidget keeps the zoomed view in image_ and draws the overlays over it at paint
 * time, so a moved overlay needs only a repaint, while changed pixels have to go through
 * refreshRect or refreshAll. Pointer positions pass through viewPoint into view units and reach
 * the core through dispatch. BitmapWidget and SwatchWidget keep no such cache and ask their source
 * function at each paint.
 */
#include "app/ui/view_widgets.h"

#include "app/editor.h"
#include "app/ui/qt_convert.h"
#include "selection/marquee.h"
#include "tools/dispatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Other buttons give 0, which the press and release handlers take as "ignore".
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
    // XOR with white inverts each colour channel; restore() puts the caller's mode back.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Rectangles that never overlap, since a pixel inverted twice would show
    // its own colour again.
    auto invert = [&](int x, int y, int w, int hgt) { p.fillRect(x, y, w, hgt, Qt::white); };
    const int x = h.x * pitch, y = h.y * pitch;
    if (pitch == 1) {
        invert(x - 1, y, 1, 1);
        invert(x, y - 1, 1, 1);
        invert(x + 1, y, 1, 1);
        invert(x, y + 1, 1, 1);
    } else if (pitch < 5) {
        // Too small for a ring: the cell's interior, once.
        invert(x + 1, y + 1, pitch - 1, pitch - 1);
    } else {
        // The cell's interior runs from x + 1 to x + pitch - 1 between grid
        // lines: a ring round its edge, a cross at its middle.
        const int n = pitch - 1, m = pitch / 2, arm = m - 3;
        // At pitch 10, n is 9, m is 5 and arm is 2: the ring runs along pixels 1 and 9 of the cell
        // and the cross spans 3 to 7. The ring's sides start one row lower and are n - 2 long, as
        // the top and bottom rows already hold the corners.
        invert(x + 1, y + 1, n, 1);
        invert(x + 1, y + n, n, 1);
        invert(x + 1, y + 2, 1, n - 2);
        invert(x + n, y + 2, 1, n - 2);
        // Only from pitch 8 on is there room for a cross inside the ring. Its upright is drawn in
        // two pieces that leave out the middle pixel, which the level bar has inverted already.
        if (arm > 0) {
            invert(x + m - arm, y + m, 2 * arm + 1, 1);
            invert(x + m, y + m - arm, 1, arm);
            invert(x + m, y + m + 1, 1, arm);
        }
    }
    p.restore();
}

// ViewWidget ------------------------------------------------------------------

ViewWidget::ViewWidget(Editor& e, QWidget* parent) : QWidget(parent), e_(e) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background, so paintEvent has to cover every pixel; image_ does
    // so, being as large as the widget and filled in full by refreshAll.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refreshAll();
}

int ViewWidget::side() const {
    // The view has ten units a cell and one closing grid line: a width of 321 gives (321 - 1) / 10
    // = 32. An empty surface still counts as 1.
    return std::max(1, (e_.surfaces.picContainer.width() - 1) / 10);
}

void ViewWidget::setLook(const zoom::Look& look, QPoint scroll) {
    // ViewArea may send the same look and scroll several times in one change; only a real
    // difference costs a new rendering.
    if (look == look_ && scroll == scroll_)
        return;
    look_ = look;
    scroll_ = scroll;
    refreshAll();
}

void ViewWidget::renderPart(const QRect& r) {
    // The cut to the image's bounds is needed for memory as well as for speed: `target` below is a
    // bare window onto image_'s own buffer, at four bytes a pixel, and a part outside would point
    // beyond it.
    const QRect part = r.intersected(image_.rect());
    if (part.isEmpty())
        return;
    // The part of the cached image, drawn in place.
    QImage target(image_.scanLine(part.top()) + part.left() * 4, part.width(), part.height(),
                  static_cast<qsizetype>(image_.bytesPerLine()), QImage::Format_RGB32);
    zoom::render(target, scroll_ + part.topLeft(), e_.surfaces.picContainer.image(), {}, side(),
                 look_);
}

void ViewWidget::refreshAll() {
    // The buffer is made anew only when the widget's size has changed; otherwise its memory is
    // used again.
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32);
    // Beyond the view's extent (a view smaller than its room): the window's
    // own background.
    image_.fill(palette().color(QPalette::Window));
    renderPart(image_.rect());
    update();
}

void ViewWidget::refreshRect(const QRect& r) {
    // From view units to pixels of the zoomed view, then to widget pixels by taking off the
    // scroll. The result may lie partly or wholly outside the widget; renderPart cuts it.
    const QRect onWidget = zoom::screenRect(r, look_).translated(-scroll_);
    renderPart(onWidget);
    update(onWidget);
}

QPointF ViewWidget::widgetPoint(QPointF view) const {
    return QPointF(zoom::screenAt(view.x(), look_), zoom::screenAt(view.y(), look_)) -
           QPointF(scroll_);
}

void ViewWidget::resizeEvent(QResizeEvent*) {
    refreshAll();
}

QPointF ViewWidget::viewPoint(const QPointF& widgetPos) const {
    const QPointF s = widgetPos + QPointF(scroll_);
    return {zoom::viewAt(s.x(), look_), zoom::viewAt(s.y(), look_)};
}

// What paintEvent draws over image_, as one value to compare. picMove counts by its visibility and
// its box, not by its picture's pixels.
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

// The mouse handlers pass lambdas that capture their locals by reference, so runCommand has to run
// `call` before it returns and must not keep it.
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
    // The left and top edges belong to the box, the right and bottom ones do not: left 40 and
    // width 20 take in 40 up to, but not including, 60.
    const PictureOverlay& m = e_.overlays.picMove;
    return m.visible && p.x() >= m.left && p.y() >= m.top && p.x() < m.left + m.width &&
           p.y() < m.top + m.height;
}

namespace {

// The screen pixel that shows view unit u (whole): grid lines and the first
// and last units of a cell land on the cell's own first and last pixels, so a
// marquee one unit outside a selection stays one pixel outside it.
int pixelOf(int u, const zoom::Look& look) {
    const int z = look.cellPx;
    // Rounds down for negative units too, where plain division would round towards zero. For u =
    // -1 at z = 4 the cell is -1 and the offset 9, which gives -4 + 3 = -1, the pixel just before
    // the first cell.
    const int cell = u >= 0 ? u / 10 : -((-u + 9) / 10);
    const int offset = u - 10 * cell;
    if (offset == 0)
        return cell * z;
    if (offset == 9)
        return cell * z + z - 1;
    if (offset == 1)
        return cell * z + 1;
    return cell * z + static_cast<int>(std::lround(offset * z / 10.0));
}

// The marquee: a one-pixel border that inverts what lies under it, on the
// pixels that show its edges.
void drawMarquee(QPainter& p, const ShapeOverlay& s, const zoom::Look& look) {
    const int left = pixelOf(static_cast<int>(std::lround(s.left)), look);
    const int top = pixelOf(static_cast<int>(std::lround(s.top)), look);
    // The last unit inside the shape, hence the - 1. A one-pixel pen covers both end pixels of
    // drawRect, so right - left is the full width to pass.
    const int right = pixelOf(static_cast<int>(std::lround(s.left + s.width - 1)), look);
    const int bottom = pixelOf(static_cast<int>(std::lround(s.top + s.height - 1)), look);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 1, s.borderStyle == BorderStyle::DashDot ? Qt::DashDotLine : Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(left, top, right - left, bottom - top));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A rubber band, drawn in view units (the painter scaled to the zoom).
void drawShape(QPainter& p, const ShapeOverlay& s) {
    const QRectF r(s.left, s.top, s.width, s.height);
    QPen pen(toQColor(s.borderColor), s.borderWidth);
    // Qt's default join is bevelled and would cut the corners of a wide border.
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
    // Noted at the paint itself, so that syncOverlays compares with what was last drawn, whoever
    // asked for that paint.
    painted_ = overlayState();
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // From here on the painter works in pixels of the whole zoomed view. image_ is drawn before
    // this because it already begins at the scroll position.
    p.translate(-scroll_);
    const PictureOverlay& m = e_.overlays.picMove;
    if (m.visible && !m.picture.empty()) {
        // The selection's picture over its place, at the view's look.
        const QRect units(m.left, m.top, m.picture.width(), m.picture.height());
        // Cut to what the widget shows and to the view's own extent, so that the copy below stays
        // within image_ and does not grow with the zoom.
        const QRect shown =
            zoom::screenRect(units, look_)
                .intersected(QRect(scroll_, size()).intersected(QRect(0, 0, extent(), extent())));
        if (!shown.isEmpty()) {
            // Starts from the view's pixels at that place, so whatever render leaves unwritten
            // still shows the view. The shift by the scroll turns view pixels back into image_'s.
            QImage part = image_.copy(shown.translated(-scroll_));
            zoom::render(part, shown.topLeft(), m.picture, units.topLeft(), side(), look_);
            p.drawImage(shown.topLeft(), part);
        }
    }
    // View units are a tenth of a cell, so 20 pixels a cell give a scale of 2. The pen widths of
    // the line and the shape grow with it.
    const double scale = look_.cellPx / 10.0;
    if (e_.overlays.Line2.visible) {
        p.save();
        p.scale(scale, scale);
        QPen pen(toQColor(e_.overlays.Line2.color), e_.overlays.Line2.width, Qt::SolidLine,
                 Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(e_.overlays.Line2.x1, e_.overlays.Line2.y1),
                   QPointF(e_.overlays.Line2.x2, e_.overlays.Line2.y2));
        p.restore();
    }
    if (e_.overlays.Shape1.visible) {
        p.save();
        p.scale(scale, scale);
        drawShape(p, e_.overlays.Shape1);
        p.restore();
    }
    // The marquee and the hot spot's marker are drawn without the scale: both work out whole
    // screen pixels themselves, and their lines stay one pixel wide at any zoom.
    if (e_.overlays.shRect.visible)
        drawMarquee(p, e_.overlays.shRect, look_);
    if (e_.document.CursorHotSpot)
        drawHotSpotMarker(p, *e_.document.CursorHotSpot, look_.cellPx);
}

void ViewWidget::mousePressEvent(QMouseEvent* ev) {
    const QPointF pos = viewPoint(ev->position());
    const int button = buttonValue(ev->button());
    if (button == 0)
        return;
    dispatch([&] {
        // picMove takes positions from its own corner: a pointer at 55 with picMove at left 40
        // arrives as 15.
        if (overPicMove(pos))
            picMove_MouseDown(e_, button, pos.x() - e_.overlays.picMove.left,
                              pos.y() - e_.overlays.picMove.top);
        else
            viewPress(e_, button, pos.x(), pos.y());
    });
}

void ViewWidget::mouseMoveEvent(QMouseEvent* ev) {
    const QPointF pos = viewPoint(ev->position());
    // Over the floating picture a move with no button held is not passed on. With a button held it
    // is, so a drag goes on wherever the pointer is.
    if (overPicMove(pos) && ev->buttons() == Qt::NoButton)
        return;
    // A move event names no single button, so the mask of those held is sent; left and right
    // together give 3.
    const int buttons = buttonMask(ev->buttons());
    dispatch([&] { viewMove(e_, buttons, pos.x(), pos.y()); });
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* ev) {
    const QPointF pos = viewPoint(ev->position());
    const int button = buttonValue(ev->button());
    if (button == 0)
        return;
    // Goes to viewRelease wherever the pointer is, also when the press went to picMove.
    dispatch([&] { viewRelease(e_, button, pos.x(), pos.y()); });
}

void ViewWidget::wheelEvent(QWheelEvent* ev) {
    if (!(ev->modifiers() & Qt::ControlModifier)) {
        // Drops the rest of an unfinished zoom step, so it cannot count towards a later Ctrl turn.
        wheelAngle_ = 0;
        if (onScrollWheel)
            onScrollWheel(ev);
        return;
    }
    ev->accept();
    // A zoom step for each notch; the smaller steps of a touchpad add up.
    wheelAngle_ += ev->angleDelta().y();
    // A notch is 120. Three touchpad moves of 50 make 150: one step, with 30 kept. Division rounds
    // towards zero, so -150 gives -1 and keeps -30.
    const int steps = wheelAngle_ / 120;
    wheelAngle_ -= steps * 120;
    if (steps != 0 && onZoomWheel)
        onZoomWheel(steps, ev->position());
}

// BitmapWidget ----------------------------------------------------------------

BitmapWidget::BitmapWidget(std::function<const Bitmap&()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setMouseTracking(true);
}

void BitmapWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Checked again at each paint, since the bitmap or the widget may have changed size since the
    // last scroll. The overlay below is drawn after the shift and so uses the bitmap's
    // coordinates.
    origin_ = clampedOrigin(origin_);
    p.translate(-origin_);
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

QPoint BitmapWidget::clampedOrigin(QPoint origin) const {
    const Bitmap& b = source_();
    // A bitmap 64 wide in a widget 48 wide allows 0 to 16; one that fits allows only 0.
    return {std::clamp(origin.x(), 0, std::max(0, b.width() - width())),
            std::clamp(origin.y(), 0, std::max(0, b.height() - height()))};
}

void BitmapWidget::wheelEvent(QWheelEvent* ev) {
    const Bitmap& b = source_();
    // With nothing to scroll, the base class ignores the event and Qt offers it to the parent.
    if (b.width() <= width() && b.height() <= height()) {
        QWidget::wheelEvent(ev);
        return;
    }
    // A notch (15 degrees) scrolls 15 pixels.
    QPoint step = ev->angleDelta() / 8;
    if (ev->modifiers() & Qt::ShiftModifier)
        step = QPoint(step.y(), step.x());
    // Turning the wheel forward gives a positive angle and has to move towards the bitmap's top,
    // hence the minus.
    origin_ = clampedOrigin(origin_ - step);
    update();
    ev->accept();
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
    // Drawn after the grey lines, so the white ones take the two corners they share.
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
        // The base class does not see this press, so the button does not sink and sends no
        // clicked() for it.
        ev->accept();
        onPress(buttonValue(ev->button()));
        return;
    }
    QPushButton::mousePressEvent(ev);
}

void AnyButton::keyPressEvent(QKeyEvent* ev) {
    if (onPress &&
        (ev->key() == Qt::Key_Space || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)) {
        // The keyboard counts as the left button.
        onPress(1);
        return;
    }
    QPushButton::keyPressEvent(ev);
}

// paint_ is called without a check, as are source_ and colour_ above, so each has to hold a
// function; an empty std::function throws when called.
void PaintedWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_(p, rect());
}

// The small widgets of the main window. Each draws what the core holds and
// turns its mouse events into calls on the core; none keeps state of its own
// beyond a cached image.
#pragma once

#include "app/ui/view_zoom.h"
#include "codec/icon/hot_spot.h"
#include "image/overlays.h"
#include "surface/bitmap.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

struct Editor;

// Qt's buttons as the core's button values: 1 left, 2 right, 4 middle.
int buttonValue(Qt::MouseButton b);
int buttonMask(Qt::MouseButtons b);

// The hot spot's marker, drawn inverted so it shows on every colour and never
// touches the pixels: a ring and a cross inside the zoomed view's cell of
// `pitch` screen pixels (2 or more; at 10 the cell of the view at 100 %), or
// the four pixels round it at actual size (`pitch` 1).
void drawHotSpotMarker(QPainter& p, HotSpot h, int pitch);

// The zoomed view picContainer with its overlays, shown at a zoom (view_zoom.h)
// and scrolled: the widget shows the part of the view from screen pixel
// `scroll` on. Pointer positions reach the core in view units, v = 10 s / z.
class ViewWidget : public QWidget {
    Q_OBJECT
public:
    ViewWidget(Editor& e, QWidget* parent);
    // The view's pixels changed: all of them, or one rectangle (view units).
    void refreshAll();
    void refreshRect(const QRect& r);
    // How the view is shown, and from where.
    void setLook(const zoom::Look& look, QPoint scroll);
    const zoom::Look& look() const { return look_; }
    QPoint scroll() const { return scroll_; }
    // The side of the image the view shows, from the view's own size.
    int side() const;
    // Screen pixels across the whole view at the present look.
    int extent() const { return zoom::extent(side(), look_); }
    // A view position as a widget position.
    QPointF widgetPoint(QPointF view) const;
    // Ctrl with the wheel: +1 a step in, -1 a step out, at a widget position.
    std::function<void(int steps, QPointF at)> onZoomWheel;
    // The wheel alone scrolls.
    std::function<void(QWheelEvent*)> onScrollWheel;
    // Repaints when an overlay moved or changed since the last paint; a
    // stroke's moves thus repaint only the cells they touch.
    void syncOverlays();
    // Runs each core call the widget makes, so the window can guard it and
    // show its result; without it the calls run bare.
    std::function<void(const std::function<void()>&)> runCommand;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void dispatch(const std::function<void()>& call);
    bool overPicMove(const QPointF& p) const;
    // A widget position as a view position.
    QPointF viewPoint(const QPointF& widgetPos) const;
    // Draws the widget pixels `r` (widget coordinates) of the cached image anew.
    void renderPart(const QRect& r);
    struct OverlayState {
        ShapeOverlay shape, marquee;
        LineOverlay line;
        bool moveVisible;
        int moveLeft, moveTop, moveWidth, moveHeight;
        std::optional<HotSpot> hotSpot;
        friend bool operator==(const OverlayState&, const OverlayState&) = default;
    };
    OverlayState overlayState() const;

    Editor& e_;
    QImage image_; // the widget's pixels, the overlays left out
    zoom::Look look_;
    QPoint scroll_;
    int wheelAngle_ = 0; // the part of a wheel step not yet turned into a zoom
    OverlayState painted_{};
};

// A widget that shows a bitmap at 1:1 (picReal, picReal16, picBasic). A
// bitmap larger than the widget scrolls under it with the wheel (Shift: along).
class BitmapWidget : public QWidget {
    Q_OBJECT
public:
    BitmapWidget(std::function<const Bitmap&()> source, QWidget* parent);
    std::function<void(int button, QPointF)> onPress;
    std::function<void(QPointF)> onMove;
    // Drawn over the bitmap (the hot spot's marker over picReal).
    std::function<void(QPainter&)> overlay;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    // The bitmap's point at the widget's top left, kept within the bitmap.
    QPoint clampedOrigin(QPoint origin) const;
    std::function<const Bitmap&()> source_;
    QPoint origin_;
};

// A colour swatch (PicMseColor, PicMseColorR, picTransparent).
class SwatchWidget : public QWidget {
    Q_OBJECT
public:
    SwatchWidget(std::function<Colour()> colour, QWidget* parent);
    std::function<void(int button)> onPress;
    std::function<void()> onMove;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    std::function<Colour()> colour_;
};

// A push button that reports a press with any mouse button (cmdMore).
class AnyButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    std::function<void(int button)> onPress;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
};

// A widget drawn by a function (the frame round the actual-size view).
class PaintedWidget : public QWidget {
    Q_OBJECT
public:
    PaintedWidget(std::function<void(QPainter&, const QRect&)> paint, QWidget* parent)
        : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void(QPainter&, const QRect&)> paint_;
};

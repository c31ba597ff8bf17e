/*
 * Divides a room between the view widget and two scroll bars, and tells the view which zoom and
 * scroll offset to draw with. A change of zoom, grid or checker is written to look_ and then goes
 * through place, which sets the bars before the view. The bars hold the scroll position, and their
 * valueChanged signal carries it to the view through scrolled. Wheel events come back from the
 * view through two callbacks.
 */
#include "app/ui/view_area.h"

#include "app/ui/view_widgets.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

ViewArea::ViewArea(ViewWidget* view, QWidget* parent)
    : QObject(parent), view_(view), horizontal_(new QScrollBar(Qt::Horizontal, parent)),
      vertical_(new QScrollBar(Qt::Vertical, parent)) {
    horizontal_->setObjectName("viewScrollH");
    vertical_->setObjectName("viewScrollV");
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    }
    look_ = view_->look();
    // Both callbacks hold a bare `this`, so this object has to live as long as the view can get
    // wheel events.
    view_->onZoomWheel = [this](int steps, QPointF at) { zoomBy(steps, at); };
    view_->onScrollWheel = [this](QWheelEvent* ev) { wheel(ev); };
}

void ViewArea::place(const QRect& room) {
    room_ = room;
    placedSide_ = view_->side();
    const int side = placedSide_;
    if (fit_)
        look_.cellPx = std::min(zoom::fitting(side, room.width(), look_.grid),
                                zoom::fitting(side, room.height(), look_.grid));
    const int extent = zoom::extent(side, look_);
    const int bar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A scroll bar takes room from the other direction, which may then need
    // one too.
    int w = room.width(), h = room.height();
    // With extent 300, bar 16 and a room of 290 x 310, only the width is short at first; the
    // horizontal bar cuts the height to 294, so a vertical one is needed too and the view gets 274
    // x 294.
    bool across = extent > w, down = extent > h;
    if (down)
        w -= bar;
    across = extent > w;
    if (across)
        h -= bar;
    if (!down && extent > h) {
        down = true;
        w -= bar;
    }
    const int viewW = std::max(1, std::min(extent, w)), viewH = std::max(1, std::min(extent, h));

    // The last value shows the view's far end: extent 300 in a width of 274 scrolls from 0 to 26.
    // A range of 0 to 0 puts the value back to 0 when no bar is needed.
    horizontal_->setRange(0, across ? extent - viewW : 0);
    horizontal_->setPageStep(viewW);
    horizontal_->setSingleStep(look_.cellPx);
    horizontal_->setGeometry(room.x(), room.y() + viewH, viewW, bar);
    horizontal_->setVisible(across);
    vertical_->setRange(0, down ? extent - viewH : 0);
    vertical_->setPageStep(viewH);
    vertical_->setSingleStep(look_.cellPx);
    vertical_->setGeometry(room.x() + viewW, room.y(), bar, viewH);
    vertical_->setVisible(down);

    // Read after setRange, which may have pulled the values into the new ranges.
    view_->setLook(look_, QPoint(horizontal_->value(), vertical_->value()));
    view_->setGeometry(room.x(), room.y(), viewW, viewH);
}

void ViewArea::follow(bool always) {
    if (room_.isValid() && (always || view_->side() != placedSide_))
        place(room_);
}

void ViewArea::scrolled() {
    view_->setLook(look_, QPoint(horizontal_->value(), vertical_->value()));
}

void ViewArea::setCellPx(int cellPx, std::optional<QPointF> at) {
    const QPointF anchor = at.value_or(QPointF(view_->width() / 2.0, view_->height() / 2.0));
    // The view position under the anchor stays under it.
    const QPointF unit = (anchor + QPointF(view_->scroll())) * 10.0 / look_.cellPx;
    look_.cellPx = cellPx;
    fit_ = false;
    // Has to come before the new scroll values are set, as it gives the bars the ranges of the new
    // zoom; the old ranges could cut the values short.
    follow(true);
    // From 10 to 20 pixels a cell with the anchor at 100 and scroll 30, unit is 130 and the new
    // scroll 130 * 20 / 10 - 100 = 160. Near an edge the bar's range limits it and the anchored
    // point shifts.
    const QPointF scroll = unit * cellPx / 10.0 - anchor;
    horizontal_->setValue(static_cast<int>(std::lround(scroll.x())));
    vertical_->setValue(static_cast<int>(std::lround(scroll.y())));
    scrolled();
}

void ViewArea::zoomIn(std::optional<QPointF> at) {
    zoomBy(1, at);
}

void ViewArea::zoomOut(std::optional<QPointF> at) {
    zoomBy(-1, at);
}

void ViewArea::zoomBy(int steps, std::optional<QPointF> at) {
    int z = look_.cellPx;
    for (; steps > 0; --steps)
        z = zoom::stepIn(z);
    for (; steps < 0; ++steps)
        z = zoom::stepOut(z);
    // The view is placed once, after all the steps. Even with 0 steps this ends the fitting.
    setCellPx(z, at);
}

void ViewArea::zoomToFit() {
    fit_ = true;
    follow(true);
}

void ViewArea::setGrid(bool on) {
    look_.grid = on;
    follow(true);
}

void ViewArea::setChecker(bool on) {
    look_.checker = on;
    follow(true);
}

void ViewArea::wheel(QWheelEvent* ev) {
    const bool sideways = ev->angleDelta().x() != 0 || (ev->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = sideways ? horizontal_ : vertical_;
    if (bar->isVisible())
        QApplication::sendEvent(bar, ev);
}

// The room of the zoomed view in the window: the view widget placed in it at
// the zoom, with scroll bars beside it when the view is larger than the room.
// The zoom follows the room (the largest whole number of pixels a cell that
// fits) until Zoom In or Zoom Out chooses one; Zoom to Fit makes it follow
// again. In the window's smallest layout the 32 x 32 image fits at 10 pixels
// a cell, the view as the core draws it.
#pragma once

#include "app/ui/view_zoom.h"

#include <QObject>
#include <QPointF>
#include <QRect>

#include <optional>

class QScrollBar;
class QWheelEvent;
class QWidget;
class ViewWidget;

class ViewArea : public QObject {
    Q_OBJECT
public:
    // The scroll bars are made as children of `parent`, the view's parent.
    ViewArea(ViewWidget* view, QWidget* parent);

    // The room given to the view, in its parent's coordinates.
    void place(const QRect& room);
    // Places the view again in its room, when its side has changed or
    // `always`; nothing before the first place.
    void follow(bool always = false);

    // A step in or out, keeping the view point under `at` (widget position)
    // where it is; without a point, the middle of the view's widget.
    void zoomIn(std::optional<QPointF> at = {});
    void zoomOut(std::optional<QPointF> at = {});
    void zoomBy(int steps, std::optional<QPointF> at = {});
    void zoomToFit();
    int cellPx() const { return look_.cellPx; }
    bool fitting() const { return fit_; }

    void setGrid(bool on);
    void setChecker(bool on);

private:
    void setCellPx(int cellPx, std::optional<QPointF> at);
    void scrolled();
    void wheel(QWheelEvent* ev);

    ViewWidget* view_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QRect room_;
    zoom::Look look_;
    bool fit_ = true;
    int placedSide_ = 0;
};

// How the zoomed view picContainer is shown on the screen: whole screen
// pixels per cell, with 1-pixel grid lines or none, and TransparentColor as
// the grey it is or as a checkerboard. Only the showing changes; the view's
// own pixels and its view units stay as the core keeps them, 10 per cell.
//
// With the grid, cell c of an image N pixels square takes the screen pixels
// from c z to c z + z - 1 along each axis: its grid line at c z and its
// interior after it; the last grid line is at N z, so the view is N z + 1
// pixels across. Without the grid the cells take z pixels each and the view
// is N z across. At 10 pixels a cell with the grid, screen pixel p shows view
// unit p: the view as the core draws it, pixel for pixel.
#pragma once

#include "surface/bitmap.h"

#include <QImage>
#include <QRect>

#include <span>
#include <vector>

namespace zoom {

// The steps of Zoom In and Zoom Out, in screen pixels a cell. 10 is 100 %.
inline constexpr int Steps[] = {2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 40};
inline constexpr int Smallest = 2;
inline constexpr int Largest = 40;
inline constexpr int Design = 10;

int stepIn(int cellPx);  // the next step above, or Largest
int stepOut(int cellPx); // the next step below, or Smallest

struct Look {
    int cellPx = Design;
    bool grid = true;
    bool checker = false;
    friend bool operator==(const Look&, const Look&) = default;
};

// The screen pixels across the view of an image `side` pixels square.
int extent(int side, const Look& look);
// The largest whole number of pixels a cell, from Smallest to Largest, at
// which the view fits `room` pixels; Smallest when none does.
int fitting(int side, int room, bool grid);

// The view unit that screen pixel p shows, for p from 0 to extent - 1.
int unitAt(int p, const Look& look);
// The view position under a pointer at screen position s: s 10 / z, as
// fractional as the pointer.
inline double viewAt(double s, const Look& look) {
    return s * 10.0 / look.cellPx;
}
// The screen position of view position v (v z / 10).
inline double screenAt(double v, const Look& look) {
    return v * look.cellPx / 10.0;
}
// The screen pixels that show the view units of `units` (whole cells with
// the grid lines round them), for the parts of a view to draw again.
QRect screenRect(const QRect& units, const Look& look);

// The colours of the checkerboard under transparent pixels.
inline constexpr Colour CheckLight = 0xFFFFFF;
inline constexpr Colour CheckDark = 0xCCCCCC;

// Draws into `target` (whose pixel (0, 0) is screen pixel `at` of the view)
// what the view `units` shows there at `look`; the pixels of `target` past the
// view's extent are left as they are. `origin` is where `units` lies in the
// view, in view units (non-zero for the selection overlay).
void render(QImage& target, QPoint at, const Bitmap& units, QPoint origin, int side,
            const Look& look);

} // namespace zoom

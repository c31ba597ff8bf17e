#include "selection/paste.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"
#include "tools/selectors.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The column or row where the floating picture is drawn and dropped, from
// the marquee's left or top: (edge + 2) div 10 by the rounding rule, so a
// marquee left at 25 puts the picture in column 2 and one at 28 in column 3.
int targetCell(double edge) {
    return view::imageCoord(edge + 2);
}

// The pixels of picCBmask and picCBsprite for one pasted pixel.
Colour maskPixel(Colour pasted) {
    return pasted == TransparentColor ? White : Black;
}
Colour spritePixel(Colour pasted) {
    return pasted == TransparentColor ? Black : pasted;
}

// The part of a target that a picture covers: [begin, end) on one axis.
struct Span {
    long long begin, end;
};

Span covered(long long origin, long long extent, int limit) {
    return {std::max(origin, 0LL), std::min(origin + extent, static_cast<long long>(limit))};
}

// Combines the picture into `target`, `scale` target pixels per pasted pixel,
// with its top-left at (left, top): AND with the mask, then OR with the
// sprite. Only the target pixels the picture covers are visited, so the cost
// is bounded by the target whatever the picture's size.
void combine(Bitmap& target, long long left, long long top, int scale, const Bitmap& picture) {
    const Span xs = covered(left, static_cast<long long>(scale) * picture.width(), target.width());
    const Span ys = covered(top, static_cast<long long>(scale) * picture.height(), target.height());
    for (long long y = ys.begin; y < ys.end; ++y) {
        const int row = static_cast<int>((y - top) / scale);
        for (long long x = xs.begin; x < xs.end; ++x) {
            const Colour pasted = picture.at(static_cast<int>((x - left) / scale), row);
            Colour& under = target.at(static_cast<int>(x), static_cast<int>(y));
            under = (under & maskPixel(pasted)) | spritePixel(pasted);
        }
    }
}

// Where the picture's top-left cell lies in view units.
long long floatingLeft(const Overlays& o) {
    return static_cast<long long>(view::Pitch) * targetCell(o.shRect.left);
}
long long floatingTop(const Overlays& o) {
    return static_cast<long long>(view::Pitch) * targetCell(o.shRect.top);
}

// The part of the view the floating picture covers; empty when it is off the
// view.
ViewRect floatingRectInView(const Editor& e) {
    const Bitmap& p = e.paste.picCB;
    const int size = view::sizeFor(e.surfaces.side());
    const Span xs =
        covered(floatingLeft(e.overlays), static_cast<long long>(view::Pitch) * p.width(), size);
    const Span ys =
        covered(floatingTop(e.overlays), static_cast<long long>(view::Pitch) * p.height(), size);
    if (xs.end <= xs.begin || ys.end <= ys.begin)
        return {0, 0, 0, 0};
    return {static_cast<int>(xs.begin), static_cast<int>(ys.begin),
            static_cast<int>(xs.end - xs.begin), static_cast<int>(ys.end - ys.begin)};
}

// Ten view units per pasted pixel; a picture too wide for that to fit an int
// (hundreds of millions of pixels) gets the largest size the marquee can
// still frame.
int viewExtent(int pixels) {
    return static_cast<int>(std::min(static_cast<long long>(view::Pitch) * pixels,
                                     static_cast<long long>(INT_MAX - 4)));
}

// Moves the floating picture's marquee to (left, top) and draws the picture
// there; the marquee hides and its animation stops for good.
void moveFloatingTo(Editor& e, double left, double top) {
    const ViewRect before = floatingRectInView(e);
    const bool marqueeShown = e.overlays.shRect.visible;
    e.selection.timerRunning = false;
    e.overlays.shRect.visible = false;
    // Back to the view baked when the paste began, without the picture.
    e.surfaces.picContainer.Cls();
    e.overlays.shRect.left = left;
    e.overlays.shRect.top = top;
    drawFloatingPicture(e);
    if (marqueeShown) {
        e.host.redraw();
    } else {
        e.host.viewChanged(before);
        e.host.viewChanged(floatingRectInView(e));
    }
}

// One axis of a nudge: the picture's first cell `at` moved by `step`, kept
// where at least one of its `extent` pixels lies over the image. A floating
// picture only ever moves by nudges (a drag ends in the drop), and it starts
// at cell 0, so `at` is always within these limits.
int nudgedCell(int at, int step, int extent, int side) {
    const long long low = 1LL - extent, high = side - 1;
    return static_cast<int>(std::clamp(static_cast<long long>(at) + step, low, high));
}

// The marquee edge that puts the picture's first cell at `to`: the edge moved
// by whole cells, as a drag moves it, unless the rounding rule's cell 0, which
// is nearly two cells wide, swallows the step; then the cell's own edge.
double edgeForCell(double edge, int from, int to) {
    const double moved = edge + static_cast<double>(view::Pitch) * (to - from);
    return targetCell(moved) == to ? moved : static_cast<double>(view::Pitch) * to - 2;
}

} // namespace

void startFloatingPaste(Editor& e, Bitmap picture) {
    e.paste.picCB = std::move(picture);
    e.overlays.picMove.width = viewExtent(e.paste.picCB.width());
    e.overlays.picMove.height = viewExtent(e.paste.picCB.height());
    e.overlays.picMove.picture = Bitmap();

    ShapeOverlay& m = e.overlays.shRect;
    m.left = 0;
    m.top = 0;
    m.width = e.overlays.picMove.width + 4.0;
    m.height = e.overlays.picMove.height + 4.0;
    m.inverted = true;
    e.overlays.picMove.left = 4;
    e.overlays.picMove.top = 4;
    m.visible = true;
    drawFloatingPicture(e);
}

void drawFloatingPicture(Editor& e) {
    combine(e.surfaces.picContainer.pixels(), floatingLeft(e.overlays), floatingTop(e.overlays),
            view::Pitch, e.paste.picCB);
}

void pasteHandCursor(Editor& e, double x, double y) {
    const ShapeOverlay& m = e.overlays.shRect;
    if (e.paste.PasteFloating && x > m.left && x < m.left + m.width && y > m.top &&
        y < m.top + m.height)
        e.viewCursor = ViewCursor::Hand;
}

void startPasteDrag(PasteState& p, const Overlays& o, double x, double y) {
    p.PasteDragging = true;
    p.GrabOffsetX = view::roundHalfEven(x - o.shRect.left);
    p.GrabOffsetY = view::roundHalfEven(y - o.shRect.top);
    p.DragCellX = view::imageCoord(x);
    p.DragCellY = view::imageCoord(y);
}

void movePaste(Editor& e, double x, double y) {
    PasteState& p = e.paste;
    const int cellX = view::imageCoord(x), cellY = view::imageCoord(y);
    if (cellY != p.DragCellY || cellX != p.DragCellX)
        moveFloatingTo(e, x - p.GrabOffsetX, y - p.GrabOffsetY);
    p.DragCellX = cellX;
    p.DragCellY = cellY;
}

bool canNudgePaste(const PasteState& p) {
    return p.PasteFloating && !p.PasteDragging && !p.picCB.empty();
}

void nudgePaste(Editor& e, int columns, int rows) {
    if (!canNudgePaste(e.paste))
        return;
    const ShapeOverlay& m = e.overlays.shRect;
    const int fromX = targetCell(m.left), fromY = targetCell(m.top);
    const int toX = nudgedCell(fromX, columns, e.paste.picCB.width(), e.surfaces.side());
    const int toY = nudgedCell(fromY, rows, e.paste.picCB.height(), e.surfaces.side());
    if (toX == fromX && toY == fromY)
        return;
    moveFloatingTo(e, edgeForCell(m.left, fromX, toX), edgeForCell(m.top, fromY, toY));
}

void dropPaste(Editor& e) {
    PasteState& p = e.paste;
    combine(e.surfaces.picReal.pixels(), targetCell(e.overlays.shRect.left),
            targetCell(e.overlays.shRect.top), 1, p.picCB);
    p.picCB = Bitmap();

    e.surfaces.picReal.commit();
    PushUndo(e);
    PaintDown(e);
    // PaintDown has just chosen the grid colour from what the floating picture
    // left at point (0, 0). Baking the view carries that choice through the
    // Cls of ResetTools below; without it the grid would fall back at once.
    e.surfaces.picContainer.commit();
    e.host.redraw();
    ChooseSelectArea(e);
    p.PasteDragging = false;
}

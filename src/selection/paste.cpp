#include "selection/paste.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"
#include "surface/blit.h"
#include "tools/selectors.h"

#include <cmath>

namespace {

// The column or row where the floating picture is drawn and dropped, from
// the marquee's left or top: (edge + 2) div 10 by the rounding rule, so a
// marquee left at 25 puts the picture in column 2 and one at 28 in column 3.
int targetCell(double edge) {
    return view::imageCoord(edge + 2);
}

ViewRect floatingRect(const Editor& e) {
    return {view::Pitch * targetCell(e.shRect.left), view::Pitch * targetCell(e.shRect.top),
            view::Pitch * e.paste.picCB.width(), view::Pitch * e.paste.picCB.height()};
}

} // namespace

void startFloatingPaste(Editor& e, const Bitmap& picture) {
    PasteState& p = e.paste;
    p.picCB = picture;
    const int w = picture.width(), h = picture.height();
    e.picMove.surface = Surface(view::Pitch * w, view::Pitch * h, TransparentColor);
    p.picCBmask = Bitmap(w, h, Black);
    p.picCBsprite = Bitmap(w, h, Black);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const Colour c = picture.at(j, i);
            if (c == TransparentColor) {
                p.picCBmask.at(j, i) = White;
                p.picCBsprite.at(j, i) = Black;
            } else {
                p.picCBmask.at(j, i) = Black;
                p.picCBsprite.at(j, i) = c;
            }
        }
    }

    ShapeOverlay& m = e.shRect;
    m.left = 0;
    m.top = 0;
    m.width = e.picMove.surface.width() + 4;
    m.height = e.picMove.surface.height() + 4;
    m.inverted = true;
    e.picMove.left = 4;
    e.picMove.top = 4;
    m.visible = true;
    drawFloatingPicture(e);
}

void drawFloatingPicture(Editor& e) {
    const PasteState& p = e.paste;
    const ViewRect r = floatingRect(e);
    Bitmap& v = e.picContainer.pixels();
    StretchBlt(v, r.left, r.top, r.width, r.height, p.picCBmask, 0, 0, p.picCBmask.width(),
               p.picCBmask.height(), RasterOp::SrcAnd);
    StretchBlt(v, r.left, r.top, r.width, r.height, p.picCBsprite, 0, 0, p.picCBsprite.width(),
               p.picCBsprite.height(), RasterOp::SrcPaint);
}

void pasteHandCursor(Editor& e, double x, double y) {
    const ShapeOverlay& m = e.shRect;
    if (e.paste.PasteFloating && x > m.left && x < m.left + m.width && y > m.top &&
        y < m.top + m.height)
        e.viewCursor = ViewCursor::Hand;
}

void startPasteDrag(Editor& e, double x, double y) {
    PasteState& p = e.paste;
    p.PasteDragging = true;
    p.GrabOffsetX = view::roundHalfEven(x - e.shRect.left);
    p.GrabOffsetY = view::roundHalfEven(y - e.shRect.top);
    p.DragCellX = view::imageCoord(x);
    p.DragCellY = view::imageCoord(y);
}

void movePaste(Editor& e, double x, double y) {
    PasteState& p = e.paste;
    const int cellX = view::imageCoord(x), cellY = view::imageCoord(y);
    if (cellY != p.DragCellY || cellX != p.DragCellX) {
        const ViewRect before = floatingRect(e);
        const bool marqueeShown = e.shRect.visible;
        e.selection.timerRunning = false;
        e.shRect.visible = false;
        // Back to the view baked when the paste began, without the picture.
        e.picContainer.Cls();
        e.shRect.left = x - p.GrabOffsetX;
        e.shRect.top = y - p.GrabOffsetY;
        drawFloatingPicture(e);
        if (marqueeShown) {
            e.host.redraw();
        } else {
            e.host.viewChanged(before);
            e.host.viewChanged(floatingRect(e));
        }
    }
    p.DragCellX = cellX;
    p.DragCellY = cellY;
}

void dropPaste(Editor& e) {
    PasteState& p = e.paste;
    const int col = targetCell(e.shRect.left), row = targetCell(e.shRect.top);
    Bitmap& image = e.picReal.pixels();
    BitBlt(image, col, row, p.picCBmask.width(), p.picCBmask.height(), p.picCBmask, 0, 0,
           RasterOp::SrcAnd);
    BitBlt(image, col, row, p.picCBsprite.width(), p.picCBsprite.height(), p.picCBsprite, 0, 0,
           RasterOp::SrcPaint);
    p.picCB = Bitmap();
    p.picCBmask = Bitmap();
    p.picCBsprite = Bitmap();

    e.picReal.commit();
    PushUndo(e);
    PaintDown(e);
    // PaintDown has just chosen the grid colour from what the floating picture
    // left at point (0, 0). Baking the view carries that choice through the
    // Cls of ResetTools below; without it the grid would fall back at once.
    e.picContainer.commit();
    e.host.redraw();
    ChooseSelectArea(e);
    p.PasteDragging = false;
}

#include "tools/pixel_tools.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"
#include "surface/line_points.h"
#include "tools/dispatch.h"
#include "tools/tool_in_force.h"

#include <cmath>

namespace {

// The left or top edge L of the cell with L < v < L + 10, or -1 when there is
// none (v on a grid line or outside the grid, which ends at `lastLine`).
// Worked out on the whole part of v so that no division can round a position
// just short of a grid line onto it.
int strictCellEdge(double v, int lastLine) {
    if (!(v > 0.0 && v < lastLine))
        return -1;
    const int whole = static_cast<int>(std::floor(v));
    const int edge = whole - whole % view::Pitch;
    return v > edge ? edge : -1;
}

Colour colourAtCellCentre(const Surfaces& surfaces, double x, double y) {
    return surfaces.picContainer.Point(view::cellCentre(x), view::cellCentre(y));
}

} // namespace

void startStroke(Editor& e, int button, double x, double y) {
    e.gesture.StrokeActive = true;
    e.gesture.StrokeCellX = e.gesture.StrokeCellY = -1;
    paintStroke(e, button, x, y);
}

void paintStroke(Editor& e, int buttons, double x, double y) {
    e.document.ImageModified = true;
    const Colour c = e.tools.EraseTool ? TransparentColor : buttonColour(e.colours, buttons);
    const int lastLine = view::lastGridLine(e.surfaces.side());
    const int l = strictCellEdge(x, lastLine);
    const int t = strictCellEdge(y, lastLine);
    if (l < 0 || t < 0)
        return;
    GestureState& g = e.gesture;
    const int x1 = l / view::Pitch, y1 = t / view::Pitch;
    auto paintCell = [&](int cx, int cy) {
        const int vl = cx * view::Pitch, vt = cy * view::Pitch;
        e.surfaces.picContainer.BoxFilled(vl + 1, vt + 1, vl + 9, vt + 9, c);
        e.surfaces.picReal.PSet(cx, cy, c);
        e.host.viewChanged({vl + 1, vt + 1, 9, 9});
    };
    // Every cell the pointer passed over since the last painted one (painted
    // already), then this one.
    if (g.StrokeCellX >= 0 && (g.StrokeCellX != x1 || g.StrokeCellY != y1)) {
        bool first = true;
        forEachLinePoint(g.StrokeCellX, g.StrokeCellY, x1, y1, [&](int cx, int cy) {
            if (!first)
                paintCell(cx, cy);
            first = false;
        });
    }
    paintCell(x1, y1);
    g.StrokeCellX = x1;
    g.StrokeCellY = y1;
}

void endStroke(Editor& e) {
    e.gesture.StrokeActive = false;
    PushUndo(e);
    PaintDown(e);
    e.host.redraw();
}

void pickColour(Editor& e, int button, double x, double y) {
    // On the view's last grid line (x or y from 10 N to 10 N + 1) the cell centre
    // lies outside the view and the read gives no colour; the slot keeps its
    // colour rather than take a value that is no colour at all.
    const Colour c = colourAtCellCentre(e.surfaces, x, y);
    if (c != OutsideColour) {
        if (button == mouse::Left)
            e.colours.PicMseColor = c;
        else
            e.colours.PicMseColorR = c;
    }
    e.viewCursor = ViewCursor::Pencil;
    dropEraser(e.tools);
    e.tools.PickColorTool = false;
}

void floodFill(Editor& e, int button, double x, double y) {
    e.document.ImageModified = true;
    e.surfaces.picReal.fillStyle = FillStyle::Solid;
    e.surfaces.picReal.FillColor = buttonColour(e.colours, button);
    const int c = view::imageCoord(x);
    const int r = view::imageCoord(y);
    const Colour target = e.surfaces.picReal.Point(c, r);
    e.surfaces.picReal.FloodFillSurface(c, r, target);
    e.surfaces.picReal.commit();
    PushUndo(e);
    PaintDown(e);
    e.host.redraw();
}

void deliverPixelPick(PixelPick& pick, const Surfaces& surfaces, double x, double y) {
    pick.PickedColor = colourAtCellCentre(surfaces, x, y);
    pick.PickedColumn = view::cellFloor(x);
    pick.PickedRow = view::cellFloor(y);
    pick.PixelPickPending = false;
}

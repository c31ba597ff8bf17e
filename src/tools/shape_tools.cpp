#include "tools/shape_tools.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"
#include "platform/error.h"

#include <cmath>

namespace {

// The runtime's number for a division by zero.
constexpr int DivisionByZero = 11;

void anchor(Editor& e, double x, double y) {
    e.gesture.AnchorX = x;
    e.gesture.AnchorY = y;
}

void showShape(Editor& e, Colour c) {
    e.overlays.Shape1.borderColor = c;
    e.overlays.Shape1.fillColor = c;
    e.overlays.Shape1.visible = true;
}

void finishFigure(Editor& e) {
    PaintDown(e);
    e.host.redraw();
    e.host.processEvents();
    e.surfaces.picReal.commit();
}

} // namespace

void startLineDrag(Editor& e, double x, double y) {
    e.gesture.LineDragging = true;
    anchor(e, x, y);
}

void startRectDrag(Editor& e, double x, double y) {
    e.gesture.RectDragging = true;
    anchor(e, x, y);
}

void startEllipseDrag(Editor& e, double x, double y) {
    e.gesture.CircleDragging = true;
    anchor(e, x, y);
}

void linePreview(Editor& e, int buttons, double x, double y) {
    e.overlays.Line2 = {true,
                        e.gesture.AnchorX,
                        e.gesture.AnchorY,
                        x,
                        y,
                        buttonColour(e.colours, buttons),
                        e.overlays.Line2.width};
}

void rectPreview(Editor& e, int buttons, double x, double y) {
    const double ax = e.gesture.AnchorX, ay = e.gesture.AnchorY;
    e.overlays.Shape1.left = x > ax ? ax : x;
    e.overlays.Shape1.top = y > ay ? ay : y;
    e.overlays.Shape1.width = std::abs(x - ax);
    e.overlays.Shape1.height = std::abs(y - ay);
    showShape(e, buttonColour(e.colours, buttons));
}

void ellipsePreview(Editor& e, int buttons, double x, double y) {
    const double ax = e.gesture.AnchorX, ay = e.gesture.AnchorY;
    e.overlays.Shape1.width = std::abs(x - ax);
    e.overlays.Shape1.height = std::abs(y - ay);
    e.overlays.Shape1.visible = true;
    e.overlays.Shape1.left = ax - e.overlays.Shape1.width / 2;
    e.overlays.Shape1.top = ay - e.overlays.Shape1.height / 2;
    showShape(e, buttonColour(e.colours, buttons));
}

void commitLine(Editor& e, int button, double x, double y) {
    e.document.ImageModified = true;
    if (e.gesture.LineDragging) {
        const Colour c = buttonColour(e.colours, button);
        const int ex = view::imageCoord(x), ey = view::imageCoord(y);
        e.surfaces.picReal.Line(view::imageCoord(e.gesture.AnchorX),
                                view::imageCoord(e.gesture.AnchorY), ex, ey, c);
        e.surfaces.picReal.PSet(ex, ey, c);
        PushUndo(e);
    }
    e.host.processEvents();
    e.surfaces.picReal.commit();
    PaintDown(e);
    e.host.redraw();
    e.gesture.LineDragging = false;
    e.overlays.Line2.visible = false;
}

void commitRect(Editor& e, int button, double x, double y) {
    e.document.ImageModified = true;
    const bool drawing = e.gesture.RectDragging;
    if (drawing) {
        const Colour c = buttonColour(e.colours, button);
        const int ax = view::imageCoord(e.gesture.AnchorX),
                  ay = view::imageCoord(e.gesture.AnchorY);
        const int ex = view::imageCoord(x), ey = view::imageCoord(y);
        if (e.tools.FilledRectTool)
            e.surfaces.picReal.BoxFilled(ax, ay, ex, ey, c);
        else
            e.surfaces.picReal.Box(ax, ay, ex, ey, c);
    }
    e.overlays.Shape1.visible = false;
    e.gesture.RectDragging = false;
    if (drawing)
        PushUndo(e);
    finishFigure(e);
}

void commitEllipse(Editor& e, int button) {
    e.document.ImageModified = true;
    const Colour c = buttonColour(e.colours, button);
    e.surfaces.picReal.FillColor = c;
    if (e.gesture.CircleDragging) {
        const int w = view::imageCoord(e.overlays.Shape1.width);
        const int h = view::imageCoord(e.overlays.Shape1.height);
        if (w == 0) {
            // The figure's aspect H / W has no value: the release stops here
            // and its trap (viewRelease) removes the preview.
            throw KilnError{DivisionByZero, "Division by zero"};
        }
        e.surfaces.picReal.Ellipse(view::imageCoord(e.gesture.AnchorX),
                                   view::imageCoord(e.gesture.AnchorY), w / 2.0, h / 2.0, c);
        e.overlays.Shape1.visible = false;
        e.gesture.CircleDragging = false;
        PushUndo(e);
    } else {
        e.overlays.Shape1.visible = false;
    }
    finishFigure(e);
}

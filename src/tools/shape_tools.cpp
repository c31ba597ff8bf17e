#include "tools/shape_tools.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"

#include <cmath>

namespace {

void showShape(Editor& e, Colour c) {
    e.overlays.Shape1.borderColor = c;
    e.overlays.Shape1.fillColor = c;
    e.overlays.Shape1.visible = true;
}

void hideRubber(Editor& e, Rubber rubber) {
    if (rubber == Rubber::Line)
        e.overlays.Line2.visible = false;
    else
        e.overlays.Shape1.visible = false;
}

// The oval's size comes from the last preview, not from the release.
Figure figureOf(const Editor& e, double x, double y) {
    return {view::imageCoord(e.gesture.AnchorX),
            view::imageCoord(e.gesture.AnchorY),
            view::imageCoord(x),
            view::imageCoord(y),
            view::imageCoord(e.overlays.Shape1.width),
            view::imageCoord(e.overlays.Shape1.height)};
}

} // namespace

void prepareFigure(Editor& e, const FigureSpec& figure) {
    if (figure.rubber == Rubber::Line)
        return;
    const FillStyle style = figure.filled ? FillStyle::Solid : FillStyle::Hollow;
    e.overlays.Shape1.form = figure.rubber == Rubber::Oval ? ShapeForm::Oval : ShapeForm::Rectangle;
    e.overlays.Shape1.fillStyle = style;
    e.surfaces.picReal.fillStyle = style;
}

void startFigureDrag(Editor& e, double x, double y) {
    e.gesture.FigureDragging = true;
    e.gesture.AnchorX = x;
    e.gesture.AnchorY = y;
}

void figurePreview(Editor& e, const FigureSpec& figure, int buttons, double x, double y) {
    const double ax = e.gesture.AnchorX, ay = e.gesture.AnchorY;
    const Colour c = buttonColour(e.colours, buttons);
    switch (figure.rubber) {
    case Rubber::None:
        return;
    case Rubber::Line:
        e.overlays.Line2 = {true, ax, ay, x, y, c, e.overlays.Line2.width};
        return;
    case Rubber::Box:
        e.overlays.Shape1.left = x > ax ? ax : x;
        e.overlays.Shape1.top = y > ay ? ay : y;
        e.overlays.Shape1.width = std::abs(x - ax);
        e.overlays.Shape1.height = std::abs(y - ay);
        break;
    case Rubber::Oval:
        e.overlays.Shape1.width = std::abs(x - ax);
        e.overlays.Shape1.height = std::abs(y - ay);
        e.overlays.Shape1.left = ax - e.overlays.Shape1.width / 2;
        e.overlays.Shape1.top = ay - e.overlays.Shape1.height / 2;
        break;
    }
    showShape(e, c);
}

void commitFigure(Editor& e, const FigureSpec& figure, int button, double x, double y) {
    e.document.ImageModified = true;
    const bool drawing = e.gesture.FigureDragging;
    if (drawing)
        figure.draw(e.surfaces.picReal, figureOf(e, x, y), buttonColour(e.colours, button),
                    figure.filled);
    hideRubber(e, figure.rubber);
    e.gesture.FigureDragging = false;
    if (drawing)
        PushUndo(e);
    PaintDown(e);
    e.host.redraw();
    e.host.processEvents();
    e.surfaces.picReal.commit();
}

void dropFigureDrag(Editor& e) {
    e.gesture.FigureDragging = false;
    e.overlays.Line2.visible = false;
    e.overlays.Shape1.visible = false;
}

/*
 * Takes a figure from press to release: startFigureDrag stores the anchor, figurePreview places an
 * overlay from it, and commitFigure draws into picReal and records the result. The steps share the
 * anchor in GestureState and the extents of Shape1. prepareFigure has to come first, since the
 * later steps leave form and fill styles as they find them. dropFigureDrag ends the drag without
 * touching the image.
 */
#include "tools/shape_tools.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"

#include <cmath>

namespace {

void showShape(Overlays& overlays, Colour c) {
    overlays.Shape1.borderColor = c;
    overlays.Shape1.fillColor = c;
    overlays.Shape1.visible = true;
}

// Rubber::None takes the else branch too and hides Shape1.
void hideRubber(Overlays& overlays, Rubber rubber) {
    if (rubber == Rubber::Line)
        overlays.Line2.visible = false;
    else
        overlays.Shape1.visible = false;
}

// The oval's size comes from the last preview, not from the release.
Figure figureOf(const GestureState& gesture, const Overlays& overlays, double x, double y) {
    // Sizes are converted on their own, not as a difference of converted ends: with a press at 59
    // and the last preview at 61, the width 2 becomes 0 although the ends lie in pixels 5 and 6.
    return {view::imageCoord(gesture.AnchorX),
            view::imageCoord(gesture.AnchorY),
            view::imageCoord(x),
            view::imageCoord(y),
            view::imageCoord(overlays.Shape1.width),
            view::imageCoord(overlays.Shape1.height)};
}

} // namespace

void prepareFigure(Overlays& overlays, Surfaces& surfaces, const FigureSpec& figure) {
    // A line returns before any style is set, so picReal keeps the fill style it had.
    if (figure.rubber == Rubber::Line)
        return;
    const FillStyle style = figure.filled ? FillStyle::Solid : FillStyle::Hollow;
    overlays.Shape1.form = figure.rubber == Rubber::Oval ? ShapeForm::Oval : ShapeForm::Rectangle;
    overlays.Shape1.fillStyle = style;
    surfaces.picReal.fillStyle = style;
}

void startFigureDrag(GestureState& gesture, double x, double y) {
    gesture.FigureDragging = true;
    gesture.AnchorX = x;
    gesture.AnchorY = y;
}

void figurePreview(Editor& e, const FigureSpec& figure, int buttons, double x, double y) {
    const double ax = e.gesture.AnchorX, ay = e.gesture.AnchorY;
    const Colour c = buttonColour(e.colours, buttons);
    switch (figure.rubber) {
    case Rubber::None:
        return;
    case Rubber::Line:
        // The whole overlay is replaced, so its width is passed back in to survive.
        e.overlays.Line2 = {true, ax, ay, x, y, c, e.overlays.Line2.width};
        return;
    case Rubber::Box:
        // The smaller coordinate becomes the origin, so dragging up or left works: press 80,
        // pointer 30 gives left 30, width 50.
        e.overlays.Shape1.left = x > ax ? ax : x;
        e.overlays.Shape1.top = y > ay ? ay : y;
        e.overlays.Shape1.width = std::abs(x - ax);
        e.overlays.Shape1.height = std::abs(y - ay);
        break;
    case Rubber::Oval:
        // The size comes first because left and top derive from it: press 100, pointer 130 gives
        // width 30 and left 85.
        e.overlays.Shape1.width = std::abs(x - ax);
        e.overlays.Shape1.height = std::abs(y - ay);
        e.overlays.Shape1.left = ax - e.overlays.Shape1.width / 2;
        e.overlays.Shape1.top = ay - e.overlays.Shape1.height / 2;
        break;
    }
    showShape(e.overlays, c);
}

void commitFigure(Editor& e, const FigureSpec& figure, int button, double x, double y) {
    e.document.ImageModified = true;
    // Read before the flag is cleared below, because it decides both the drawing and the history
    // step.
    const bool drawing = e.gesture.FigureDragging;
    if (drawing)
        figure.draw(e.surfaces.picReal, figureOf(e.gesture, e.overlays, x, y),
                    buttonColour(e.colours, button), figure.filled);
    hideRubber(e.overlays, figure.rubber);
    e.gesture.FigureDragging = false;
    if (drawing)
        PushUndo(e);
    PaintDown(e);
    e.host.redraw();
    e.host.processEvents();
    e.surfaces.picReal.commit();
}

void dropFigureDrag(GestureState& gesture, Overlays& overlays) {
    // No FigureSpec says which preview was in use, so both are hidden.
    gesture.FigureDragging = false;
    overlays.Line2.visible = false;
    overlays.Shape1.visible = false;
}

// Each dispatcher lists its rules in order, numbered; the first that matches
// handles the event (the press's rule 4 runs a fill and then still looks for a
// tool, so that a pending pixel pick is delivered by the same press).
#include "tools/dispatch.h"

#include "app/editor.h"
#include "image/view_geometry.h"
#include "platform/error.h"
#include "selection/marquee.h"
#include "selection/paste.h"
#include "tools/pixel_tools.h"
#include "tools/shape_tools.h"
#include "tools/tool_in_force.h"

void viewReadOut(ReadOuts& readOuts, const Surfaces& surfaces, double x, double y) {
    readOuts.TextX = std::to_string(view::readoutCell(x));
    readOuts.TextY = std::to_string(view::readoutCell(y));
    showColour(readOuts, surfaces.picContainer.Point(view::cellCentre(x), view::cellCentre(y)));
}

void viewPress(Editor& e, int button, double x, double y) {
    const ToolFlags& t = e.tools;
    // 1. A floating pasted picture takes every press.
    if (e.paste.PasteFloating)
        return startPasteDrag(e.paste, e.overlays, x, y);
    // 2. Select Area waiting for a marquee.
    if (t.SelectTool && e.selection.MarqueeReady)
        return startMarquee(e.selection, e.overlays, x, y);
    // 3. Pick Color armed on top of the tool.
    if (t.PickColorTool)
        return pickColour(e, button, x, y);
    // 4. The tool in force: a fill first, then the first tool that claims it.
    if (t.FillTool)
        floodFill(e, button, x, y);
    if (figureInForce(t))
        startFigureDrag(e.gesture, x, y);
    else if (e.pick.PixelPickPending)
        deliverPixelPick(e.pick, e.surfaces, x, y);
    else if (t.DrawTool)
        startStroke(e, button, x, y);
}

void viewMove(Editor& e, int buttons, double x, double y) {
    const ToolFlags& t = e.tools;
    const GestureState& g = e.gesture;
    // 1. Always: the read-outs, then the hand cursor over a floating picture.
    viewReadOut(e.readOuts, e.surfaces, x, y);
    pasteHandCursor(e, x, y);
    // 2. Dragging a pasted picture.
    if (e.paste.PasteDragging)
        return movePaste(e, x, y);
    // 3. Select Area tracks its marquee.
    if (t.SelectTool)
        return trackMarquee(e.selection, e.overlays, e.surfaces.side(), x, y);
    // 4. The drags of the tool in force; Pick Color and Fill Area drag nothing.
    if (t.PickColorTool || t.FillTool)
        return;
    const ToolSpec* figure = figureInForce(t);
    if (figure && g.FigureDragging)
        figurePreview(e, figure->figure, buttons, x, y);
    else if (!e.pick.PixelPickPending && t.DrawTool && g.StrokeActive)
        paintStroke(e, buttons, x, y);
}

namespace {

void releaseRules(Editor& e, int button, double x, double y) {
    const ToolFlags& t = e.tools;
    // 1. Pick Color and Fill Area did all their work in the press.
    if (t.PickColorTool || t.FillTool)
        return;
    // 2. Dropping a pasted picture.
    if (e.paste.PasteDragging)
        return dropPaste(e);
    // 3. Completing a marquee.
    if (t.SelectTool)
        return completeMarquee(e);
    // 4. The figure tools commit their figure.
    if (const ToolSpec* figure = figureInForce(t))
        return commitFigure(e, figure->figure, button, x, y);
    // 5. The end of a stroke.
    if (t.DrawTool)
        endStroke(e);
}

} // namespace

// The release runs under one trap: a step that fails ends the handler there,
// with no history state and no repaint. Only a figure whose drawing failed
// (an ellipse with no width) has anything to tidy up: its preview would
// otherwise stay on the view.
void viewRelease(Editor& e, int button, double x, double y) {
    try {
        releaseRules(e, button, x, y);
    } catch (const KilnError&) {
        if (e.gesture.FigureDragging)
            dropFigureDrag(e.gesture, e.overlays);
    }
}

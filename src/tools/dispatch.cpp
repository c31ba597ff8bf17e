// Each dispatcher lists its rules in order; the first that matches handles the
// event (the press's rule 4 runs a fill and then still looks for a tool).
#include "tools/dispatch.h"

#include "app/editor.h"
#include "image/view_geometry.h"
#include "selection/marquee.h"
#include "selection/paste.h"
#include "tools/pixel_tools.h"
#include "tools/shape_tools.h"

void viewReadOut(Editor& e, double x, double y) {
    e.readOuts.TextX = std::to_string(view::readoutCell(x));
    e.readOuts.TextY = std::to_string(view::readoutCell(y));
    showColour(e.readOuts, e.picContainer.Point(view::cellCentre(x), view::cellCentre(y)));
}

void viewPress(Editor& e, int button, double x, double y) {
    const ToolFlags& t = e.tools;
    if (e.paste.PasteFloating)
        return startPasteDrag(e, x, y);
    if (t.SelectTool && e.selection.MarqueeReady)
        return startMarquee(e, x, y);
    if (t.PickColorTool)
        return pickColour(e, button, x, y);

    if (t.FillTool)
        floodFill(e, button, x, y);
    if (t.LineTool)
        startLineDrag(e, x, y);
    else if (t.RectTool || t.FilledRectTool)
        startRectDrag(e, x, y);
    else if (t.CircleTool || t.FilledCircleTool)
        startEllipseDrag(e, x, y);
    else if (e.pick.PixelPickPending)
        deliverPixelPick(e, x, y);
    else if (t.DrawTool)
        startStroke(e);
}

void viewMove(Editor& e, int buttons, double x, double y) {
    const ToolFlags& t = e.tools;
    const GestureState& g = e.gesture;
    viewReadOut(e, x, y);
    pasteHandCursor(e, x, y);

    if (e.paste.PasteDragging)
        return movePaste(e, x, y);
    if (t.SelectTool)
        return trackMarquee(e, x, y);
    if (t.PickColorTool || t.FillTool)
        return;
    if (g.LineDragging)
        linePreview(e, buttons, x, y);
    else if ((t.RectTool || t.FilledRectTool) && g.RectDragging)
        rectPreview(e, buttons, x, y);
    else if ((t.CircleTool || t.FilledCircleTool) && g.CircleDragging)
        ellipsePreview(e, buttons, x, y);
    else if (!e.pick.PixelPickPending && t.DrawTool && g.StrokeActive)
        paintStroke(e, buttons, x, y);
}

void viewRelease(Editor& e, int button, double x, double y) {
    const ToolFlags& t = e.tools;
    if (t.PickColorTool || t.FillTool)
        return;
    if (e.paste.PasteDragging)
        return dropPaste(e);
    if (t.SelectTool)
        return completeMarquee(e);
    if (t.LineTool)
        return commitLine(e, button, x, y);
    if (t.RectTool || t.FilledRectTool)
        return commitRect(e, button, x, y);
    if (t.CircleTool || t.FilledCircleTool)
        return commitEllipse(e, button);
    if (t.DrawTool)
        endStroke(e);
}

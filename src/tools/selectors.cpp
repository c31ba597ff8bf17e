#include "tools/selectors.h"

#include "app/editor.h"
#include "colours/colour_commands.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "tools/pixel_tools.h"

namespace {

// Drops whatever gesture a held button had begun: no flag of it survives, and
// its preview goes.
void dropGesture(Editor& e) {
    GestureState& g = e.gesture;
    g.StrokeActive = g.LineDragging = g.RectDragging = g.CircleDragging = false;
    e.overlays.Line2.visible = false;
    e.overlays.Shape1.visible = false;
}

// A tool chosen while a button is still held ends that gesture. A stroke ends
// as its release would: its cells are in the image and on screen already, so
// they are kept and recorded. A shape drag is dropped: its figure exists only
// as the preview until the release commits it.
void endGesture(Editor& e) {
    if (e.gesture.StrokeActive)
        endStroke(e);
    dropGesture(e);
}

// What every selector but ChoosePickColor does first.
void startChoice(Editor& e) {
    endGesture(e);
    ResetTools(e);
}

} // namespace

void ResetTools(Editor& e) {
    ToolFlags& t = e.tools;
    e.paste.PasteFloating = false;
    t.EraseTool = t.RectTool = t.LineTool = t.FillTool = t.FilledRectTool = false;
    t.CircleTool = t.FilledCircleTool = t.DrawTool = t.SelectTool = t.PickColorTool = false;
    e.selection.timerRunning = false;
    e.overlays.shRect.visible = false;
    e.selection.MarqueeDragging = false;
    e.paste.PasteDragging = false;
    e.selection.MarqueeReady = false;
    dropGesture(e);
    e.paste.picCB = Bitmap();
    e.overlays.picMove.visible = false;
    e.overlays.picMove.picture = Bitmap();
    e.surfaces.picReal16.setPicture(Bitmap());
    e.surfaces.picContainer.Cls();
    PaintDown(e);
    e.surfaces.picContainer.commit();
    e.host.redraw();
}

namespace {

void setShape(Editor& e, ShapeForm form, FillStyle style) {
    e.overlays.Shape1.form = form;
    e.overlays.Shape1.fillStyle = style;
    e.surfaces.picReal.fillStyle = style;
}

} // namespace

void ChooseDraw(Editor& e) {
    startChoice(e);
    e.tools.DrawTool = true;
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseErase(Editor& e) {
    startChoice(e);
    e.tools.EraseTool = true;
    e.tools.DrawTool = true;
    e.viewCursor = ViewCursor::Eraser;
    e.host.focusView();
}

void ChooseFill(Editor& e) {
    startChoice(e);
    e.tools.FillTool = true;
    e.host.focusView();
    e.viewCursor = ViewCursor::Flood;
}

void ChooseLine(Editor& e) {
    startChoice(e);
    e.tools.LineTool = true;
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseRect(Editor& e) {
    startChoice(e);
    e.tools.RectTool = true;
    setShape(e, ShapeForm::Rectangle, FillStyle::Hollow);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseFilledRect(Editor& e) {
    startChoice(e);
    e.tools.FilledRectTool = true;
    setShape(e, ShapeForm::Rectangle, FillStyle::Solid);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseCircle(Editor& e) {
    startChoice(e);
    e.tools.CircleTool = true;
    setShape(e, ShapeForm::Oval, FillStyle::Hollow);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseFilledCircle(Editor& e) {
    startChoice(e);
    e.tools.FilledCircleTool = true;
    setShape(e, ShapeForm::Oval, FillStyle::Solid);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseSelectArea(Editor& e) {
    startChoice(e);
    e.viewCursor = ViewCursor::Pencil;
    e.tools.SelectTool = true;
    e.selection.timerRunning = true;
    e.paste.PasteDragging = false;
    e.selection.MarqueeReady = true;
}

void ChoosePickColor(Editor& e) {
    if (e.tools.SelectTool)
        return;
    if (RefuseWhilePickPending(e))
        return;
    endGesture(e);
    e.tools.PickColorTool = true;
    e.viewCursor = ViewCursor::ColorPicker;
}

void Toolbar1_ButtonClick(Editor& e, int index) {
    switch (index) {
    case 1:
        ChooseErase(e);
        break;
    case 2:
        ChooseFill(e);
        break;
    case 3:
        ChoosePickColor(e);
        break;
    case 4:
        ChooseDraw(e);
        break;
    case 5:
        ChooseLine(e);
        break;
    case 6:
        ChooseSelectArea(e);
        break;
    case 7:
        ChooseCircle(e);
        break;
    case 8:
        ChooseFilledCircle(e);
        break;
    case 9:
        ChooseRect(e);
        break;
    case 10:
        ChooseFilledRect(e);
        break;
    case 11:
        UndoStep(e);
        e.host.focusView();
        break;
    case 12:
        RedoStep(e);
        e.host.focusView();
        break;
    default:
        break;
    }
}

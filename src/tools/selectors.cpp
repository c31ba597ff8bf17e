#include "tools/selectors.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "tools/pixel_tools.h"
#include "tools/shape_tools.h"
#include "tools/tool_in_force.h"
#include "tools/tool_table.h"

namespace {

// Drops whatever gesture a held button had begun: no flag of it survives, and
// its preview goes.
void dropGesture(Editor& e) {
    e.gesture.StrokeActive = false;
    dropFigureDrag(e);
}

// A tool chosen while a button is still held ends that gesture. A stroke ends
// as its release would: its cells are in the image and on screen already, so
// they are kept and recorded. A figure drag is dropped: its figure exists only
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
    e.paste.PasteFloating = false;
    e.tools = ToolFlags{};
    e.selection.timerRunning = false;
    e.shRect.visible = false;
    e.selection.MarqueeDragging = false;
    e.paste.PasteDragging = false;
    e.selection.MarqueeReady = false;
    dropGesture(e);
    e.paste.picCB = Bitmap();
    e.picMove.visible = false;
    e.picMove.picture = Bitmap();
    e.picReal16.setPicture(Bitmap());
    e.picContainer.Cls();
    PaintDown(e);
    e.picContainer.commit();
    e.host.redraw();
}

void ChooseDraw(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::Draw);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseErase(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::Erase);
    e.viewCursor = ViewCursor::Eraser;
    e.host.focusView();
}

void ChooseFill(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::Fill);
    e.host.focusView();
    e.viewCursor = ViewCursor::Flood;
}

void ChooseLine(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::Line);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseRect(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::Rect);
    prepareFigure(e, toolSpec(ToolId::Rect).figure);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseFilledRect(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::FilledRect);
    prepareFigure(e, toolSpec(ToolId::FilledRect).figure);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseCircle(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::Circle);
    prepareFigure(e, toolSpec(ToolId::Circle).figure);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseFilledCircle(Editor& e) {
    startChoice(e);
    setToolInForce(e.tools, ToolId::FilledCircle);
    prepareFigure(e, toolSpec(ToolId::FilledCircle).figure);
    e.host.focusView();
    e.viewCursor = ViewCursor::Pencil;
}

void ChooseSelectArea(Editor& e) {
    startChoice(e);
    e.viewCursor = ViewCursor::Pencil;
    setToolInForce(e.tools, ToolId::SelectArea);
    e.selection.timerRunning = true;
    e.paste.PasteDragging = false;
    e.selection.MarqueeReady = true;
}

void ChoosePickColor(Editor& e) {
    if (e.tools.SelectTool)
        return;
    if (e.pick.PixelPickPending) {
        e.dialogs.message({PickPendingText, app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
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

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
void dropGesture(GestureState& gesture, Overlays& overlays) {
    gesture.StrokeActive = false;
    dropFigureDrag(gesture, overlays);
}

// A tool chosen while a button is still held ends that gesture. A stroke ends
// as its release would: its cells are in the image and on screen already, so
// they are kept and recorded. A figure drag is dropped: its figure exists only
// as the preview until the release commits it.
void endGesture(Editor& e) {
    if (e.gesture.StrokeActive)
        endStroke(e);
    dropGesture(e.gesture, e.overlays);
}

void armPickColour(Editor& e) {
    if (e.tools.SelectTool)
        return;
    if (e.pick.PixelPickPending) {
        e.dialogs.message({PickPendingText, app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
    endGesture(e);
    e.tools.PickColorTool = true;
    e.viewCursor = toolSpec(ToolId::PickColor).cursor;
}

void armMarquee(SelectionState& selection) {
    selection.timerRunning = true;
    selection.MarqueeReady = true;
}

} // namespace

void ResetTools(Editor& e) {
    e.paste.PasteFloating = false;
    e.tools = ToolFlags{};
    e.selection.timerRunning = false;
    e.overlays.shRect.visible = false;
    e.selection.MarqueeDragging = false;
    e.paste.PasteDragging = false;
    e.selection.MarqueeReady = false;
    dropGesture(e.gesture, e.overlays);
    e.paste.picCB = Bitmap();
    e.overlays.picMove.visible = false;
    e.overlays.picMove.picture = Bitmap();
    e.surfaces.picReal16.setPicture(Bitmap());
    e.surfaces.picContainer.Cls();
    PaintDown(e);
    e.surfaces.picContainer.commit();
    e.host.redraw();
}

void chooseTool(Editor& e, ToolId tool) {
    const ToolSpec& row = toolSpec(tool);
    if (row.gesture == Gesture::ColourPick)
        return armPickColour(e);
    endGesture(e);
    ResetTools(e);
    setToolInForce(e.tools, tool);
    e.viewCursor = row.cursor;
    if (row.gesture == Gesture::Figure)
        prepareFigure(e.overlays, e.surfaces, row.figure);
    if (row.gesture == Gesture::Marquee)
        armMarquee(e.selection);
    else
        e.host.focusView();
}

void Toolbar1_ButtonClick(Editor& e, int index) {
    if (const ToolSpec* tool = toolOnButton(index))
        return chooseTool(e, tool->id);
    if (index == UndoButton)
        UndoStep(e);
    else if (index == RedoButton)
        RedoStep(e);
    else
        return;
    e.host.focusView();
}

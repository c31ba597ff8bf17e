// Choosing a tool. Every tool but Pick Color is chosen the same way, from its
// row of the tool table: ResetTools, which drops any selection or floating
// paste without touching the image and repaints the view; then the tool is
// put in force with the row's cursor and, for a figure, the preview's form
// and the fill styles; then the view takes the focus, except that Select Area
// arms the marquee instead. Pick Color is armed on top of the tool in force.
//
// The tool keys and Ctrl+V work while a mouse button is held, so choosing a
// tool (Pick Color too) first ends the gesture in progress: a stroke is ended
// as its release would end it (its cells are kept and recorded), a line,
// rectangle or ellipse drag is dropped with its preview. The release that
// follows finds no gesture and draws nothing.
#pragma once

#include "tools/tool_id.h"

struct Editor;

// Also clears every gesture flag (stroke, figure drag) and hides the figure
// previews, without recording anything: New and the other commands that
// replace the image drop a half-done gesture with the old image.
void ResetTools(Editor& e);

// Pick Color is not armed over Select Area, and is refused with a message
// while a pixel pick is pending.
void chooseTool(Editor& e, ToolId tool);

inline void ChooseDraw(Editor& e) {
    chooseTool(e, ToolId::Draw);
}
inline void ChooseErase(Editor& e) {
    chooseTool(e, ToolId::Erase);
}
inline void ChooseFill(Editor& e) {
    chooseTool(e, ToolId::Fill);
}
inline void ChooseLine(Editor& e) {
    chooseTool(e, ToolId::Line);
}
inline void ChooseRect(Editor& e) {
    chooseTool(e, ToolId::Rect);
}
inline void ChooseFilledRect(Editor& e) {
    chooseTool(e, ToolId::FilledRect);
}
inline void ChooseCircle(Editor& e) {
    chooseTool(e, ToolId::Circle);
}
inline void ChooseFilledCircle(Editor& e) {
    chooseTool(e, ToolId::FilledCircle);
}
inline void ChooseSelectArea(Editor& e) {
    chooseTool(e, ToolId::SelectArea);
}
inline void ChoosePickColor(Editor& e) {
    chooseTool(e, ToolId::PickColor);
}

// The toolbar's buttons, 1-based: the tools on their rows' buttons, then
// UndoButton and RedoButton (tool_table.h).
void Toolbar1_ButtonClick(Editor& e, int index);

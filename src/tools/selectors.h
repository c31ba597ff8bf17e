// Choosing a tool. Every selector but ChoosePickColor starts with ResetTools,
// which drops any selection or floating paste without touching the image and
// repaints the view, then sets its flag, the view's cursor and, for the shape
// tools, the preview's form and the fill styles.
//
// The tool keys and Ctrl+V work while a mouse button is held, so a selector
// (ChoosePickColor too) first ends the gesture in progress: a stroke is ended
// as its release would end it (its cells are kept and recorded), a line,
// rectangle or ellipse drag is dropped with its preview. The release that
// follows finds no gesture and draws nothing.
#pragma once

struct Editor;

// Also clears every gesture flag (stroke, shape drags) and hides the shape
// previews, without recording anything: New and the other commands that
// replace the image drop a half-done gesture with the old image.
void ResetTools(Editor& e);

void ChooseDraw(Editor& e);
void ChooseErase(Editor& e);
void ChooseFill(Editor& e);
void ChooseLine(Editor& e);
void ChooseRect(Editor& e);
void ChooseFilledRect(Editor& e);
void ChooseCircle(Editor& e);
void ChooseFilledCircle(Editor& e);
void ChooseSelectArea(Editor& e);
// Arms Pick Color on top of the current tool (not over Select Area; refused
// with a message while a pixel pick is pending).
void ChoosePickColor(Editor& e);

// The toolbar's buttons, 1-based: 1 Erase ... 10 Filled Rectangle, 11 Undo,
// 12 Redo.
void Toolbar1_ButtonClick(Editor& e, int index);

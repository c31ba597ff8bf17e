// The tool in force. Its flags are set here alone, from the tool; everything
// that shows or repeats the tool reads it back from the flags, so every way of
// choosing a tool (button, key, or a command that chooses one itself) shows
// the same.
#pragma once

#include "tools/tool_state.h"
#include "tools/tool_table.h"

#include <optional>

// Puts `tool` in force (none: no tool) with the flags that go with it. An
// armed Pick Color stays armed; Pick Color itself is never put in force.
void setToolInForce(ToolFlags& t, std::optional<ToolId> tool);
// A colour has just been chosen to draw with: the eraser, if in force, gives
// way to the pencil (Draw).
void dropEraser(ToolFlags& t);
// The row of the tool in force when it draws a figure; null otherwise.
const ToolSpec* figureInForce(const ToolFlags& t);
// The toolbar button that shows the tool in force: an armed Pick Color shows
// first, since the next press picks; 0 when no tool is in force (a command
// waiting for its pixel pick).
int toolbarButtonInForce(const ToolFlags& t);

// The toolbar button that shows the tool in force, read from the tool flags
// alone, so every way of choosing a tool (button, key, or a command that
// chooses one itself) shows the same. An armed Pick Color shows first, since
// the next press picks; 0 when no tool is in force (a command waiting for its
// pixel pick).
#pragma once

#include "tools/tool_state.h"

int toolbarButtonInForce(const ToolFlags& t);

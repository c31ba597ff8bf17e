// The editor's tools, in the order of their toolbar buttons. Everything else
// about a tool is its row in the tool table (tool_table.h).
#pragma once

enum class ToolId {
    Erase,
    Fill,
    PickColor,
    Draw,
    Line,
    SelectArea,
    Circle,
    FilledCircle,
    Rect,
    FilledRect,
};

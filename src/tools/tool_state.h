// The tool in force and the gesture state of the drawing tools.
#pragma once

#include "tools/tool_id.h"

#include <optional>

enum class ViewCursor { Default, Pencil, Eraser, Flood, ColorPicker, Hand };

// `inForce` is the tool chosen last (never Pick Color, which is armed on top
// of it); none after ResetTools. The first nine flags say the same for the
// code that asks about one tool, and are set from `inForce` by setToolInForce
// alone: the flag of its row, and DrawTool for both stroke tools (the Erase
// tool is DrawTool and EraseTool together). PickColorTool is the armed pick,
// which may sit on top of any tool but Select Area.
struct ToolFlags {
    std::optional<ToolId> inForce;
    bool DrawTool = false;
    bool EraseTool = false;
    bool FillTool = false;
    bool LineTool = false;
    bool RectTool = false;
    bool FilledRectTool = false;
    bool CircleTool = false;
    bool FilledCircleTool = false;
    bool SelectTool = false;
    bool PickColorTool = false;
};

struct GestureState {
    bool StrokeActive = false;
    // The last cell a stroke painted, image pixels; -1 before the first.
    int StrokeCellX = -1, StrokeCellY = -1;
    bool FigureDragging = false; // a line, rectangle or ellipse from press to release
    double AnchorX = 0;          // view units, unrounded
    double AnchorY = 0;
};

// The tool flags and the gesture state of the drawing tools. All false after
// ResetTools; at most one of the first nine is set, except that the Erase tool
// is DrawTool and EraseTool together; PickColorTool may sit on top of any tool
// but Select Area.
#pragma once

enum class ViewCursor { Default, Pencil, Eraser, Flood, ColorPicker, Hand };

struct ToolFlags {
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
    bool LineDragging = false;
    bool RectDragging = false;
    bool CircleDragging = false;
    double AnchorX = 0; // view units, unrounded
    double AnchorY = 0;
};

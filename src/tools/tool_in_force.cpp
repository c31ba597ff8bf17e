/*
 * Rebuilds the tool flags from one ToolId and its table row, and answers which figure or toolbar
 * button is current from inForce and the armed pick.
 */
#include "tools/tool_in_force.h"

void setToolInForce(ToolFlags& t, std::optional<ToolId> tool) {
    // Starting from fresh flags clears the previous tool's flag without naming it; only the armed
    // pick is carried over.
    ToolFlags flags;
    flags.PickColorTool = t.PickColorTool;
    flags.inForce = tool;
    if (tool) {
        const ToolSpec& row = toolSpec(*tool);
        if (row.flag)
            flags.*row.flag = true;
        // The stroke rules of the dispatch ask for DrawTool: the eraser is the
        // pencil drawing transparent.
        if (row.gesture == Gesture::Stroke)
            flags.DrawTool = true;
    }
    t = flags;
}

void dropEraser(ToolFlags& t) {
    if (t.inForce == ToolId::Erase)
        setToolInForce(t, ToolId::Draw);
}

const ToolSpec* figureInForce(const ToolFlags& t) {
    if (!t.inForce)
        return nullptr;
    const ToolSpec& row = toolSpec(*t.inForce);
    return row.gesture == Gesture::Figure ? &row : nullptr;
}

int toolbarButtonInForce(const ToolFlags& t) {
    if (t.PickColorTool)
        return toolSpec(ToolId::PickColor).button;
    return t.inForce ? toolSpec(*t.inForce).button : 0;
}

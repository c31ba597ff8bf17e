#include "tools/tool_in_force.h"

int toolbarButtonInForce(const ToolFlags& t) {
    // Button indices as on Toolbar1; Erase is DrawTool and EraseTool together.
    const struct {
        bool set;
        int button;
    } order[] = {{t.PickColorTool, 3},  {t.EraseTool, 1},        {t.DrawTool, 4},
                 {t.FillTool, 2},       {t.LineTool, 5},         {t.SelectTool, 6},
                 {t.CircleTool, 7},     {t.FilledCircleTool, 8}, {t.RectTool, 9},
                 {t.FilledRectTool, 10}};
    for (const auto& o : order)
        if (o.set)
            return o.button;
    return 0;
}

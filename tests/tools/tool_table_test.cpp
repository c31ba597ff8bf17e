// The tool table and the tool in force: every row reachable by its id and by
// its button, and the flags the rest of the editor reads set from the tool
// alone.
#include "tools/tool_in_force.h"
#include "tools/tool_table.h"
#include "tools/tools_fixture.h"

#include <set>
#include <string>

namespace {

TEST(ToolTable, EveryToolHasItsOwnButtonKeyAndPicture) {
    std::set<int> buttons;
    std::set<std::string> keys;
    std::set<ToolPicture> pictures;
    for (const ToolSpec& tool : toolTable()) {
        SCOPED_TRACE(tool.name);
        EXPECT_EQ(&toolSpec(tool.id), &tool);
        EXPECT_EQ(toolOnButton(tool.button), &tool);
        EXPECT_GE(tool.button, 1);
        EXPECT_LT(tool.button, UndoButton) << "the history buttons come after the tools";
        buttons.insert(tool.button);
        keys.insert(tool.key);
        pictures.insert(tool.picture);
        // A figure tool, and only a figure tool, has a rubber band and draws.
        const bool figure = tool.gesture == Gesture::Figure;
        EXPECT_EQ(tool.figure.rubber != Rubber::None, figure);
        EXPECT_EQ(tool.figure.draw != nullptr, figure);
    }
    EXPECT_EQ(buttons.size(), toolTable().size());
    EXPECT_EQ(keys.size(), toolTable().size());
    EXPECT_EQ(pictures.size(), toolTable().size());
    for (int index : {0, UndoButton, RedoButton, ToolbarButtons + 1})
        EXPECT_EQ(toolOnButton(index), nullptr) << index;
}

// Each tool put in force over the Line tool with Pick Color armed on top: its
// own flags replace the Line tool's, the pick stays, and the toolbar shows
// the pick until it is gone, then the tool.
struct InForceCase {
    ToolId tool;
    const char* flags;
};

const InForceCase InForceCases[] = {
    {ToolId::Erase, "DrawTool EraseTool PickColorTool"},
    {ToolId::Fill, "FillTool PickColorTool"},
    {ToolId::Draw, "DrawTool PickColorTool"},
    {ToolId::Line, "LineTool PickColorTool"},
    {ToolId::SelectArea, "SelectTool PickColorTool"},
    {ToolId::Circle, "CircleTool PickColorTool"},
    {ToolId::FilledCircle, "FilledCircleTool PickColorTool"},
    {ToolId::Rect, "RectTool PickColorTool"},
    {ToolId::FilledRect, "FilledRectTool PickColorTool"},
};

TEST(ToolInForce, SetsTheToolsOwnFlagsAndKeepsAnArmedPick) {
    for (const InForceCase& c : InForceCases) {
        const ToolSpec& row = toolSpec(c.tool);
        SCOPED_TRACE(row.name);
        ToolFlags t;
        setToolInForce(t, ToolId::Line);
        t.PickColorTool = true;

        setToolInForce(t, c.tool);

        EXPECT_EQ(t.inForce, c.tool);
        EXPECT_EQ(setFlags(t), c.flags);
        EXPECT_EQ(toolbarButtonInForce(t), toolSpec(ToolId::PickColor).button);
        t.PickColorTool = false;
        EXPECT_EQ(toolbarButtonInForce(t), row.button);
        EXPECT_EQ(figureInForce(t), row.gesture == Gesture::Figure ? &row : nullptr);
    }
}

TEST(ToolInForce, NoToolLeavesNoFlagAndShowsNoButton) {
    ToolFlags t;
    setToolInForce(t, ToolId::FilledRect);
    setToolInForce(t, std::nullopt);
    EXPECT_FALSE(t.inForce);
    EXPECT_FALSE(t.FilledRectTool);
    EXPECT_EQ(toolbarButtonInForce(t), 0);
    EXPECT_EQ(figureInForce(t), nullptr);
}

TEST(ToolInForce, TheEraserAloneGivesWayToThePencil) {
    ToolFlags t;
    setToolInForce(t, ToolId::Erase);
    t.PickColorTool = true;
    dropEraser(t);
    EXPECT_EQ(t.inForce, ToolId::Draw);
    EXPECT_TRUE(t.DrawTool);
    EXPECT_FALSE(t.EraseTool);
    EXPECT_TRUE(t.PickColorTool) << "the pick stays armed";

    setToolInForce(t, ToolId::Fill);
    dropEraser(t);
    EXPECT_EQ(t.inForce, ToolId::Fill);
    EXPECT_TRUE(t.FillTool);
}

} // namespace

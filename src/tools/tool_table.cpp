/*
 * Holds the tools' fixed properties in one constexpr array and looks them up by ToolId, as a
 * direct index, or by toolbar button, as a search. The direct index relies on the rows standing in
 * enumerator order, which is checked at compile time. Results refer into that array, so they stay
 * valid for the whole run and the caller owns nothing.
 */
#include "tools/tool_table.h"

#include <cstddef>
#include <iterator>

namespace {

// The single-key shortcuts follow the usual keys of pixel editors.
constexpr ToolSpec Rows[] = {
    {ToolId::Erase,
     1,
     "E",
     "Erase",
     ToolPicture::Eraser,
     ViewCursor::Eraser,
     &ToolFlags::EraseTool,
     Gesture::Stroke,
     {}},
    {ToolId::Fill,
     2,
     "G",
     "Fill Area",
     ToolPicture::Bucket,
     ViewCursor::Flood,
     &ToolFlags::FillTool,
     Gesture::Fill,
     {}},
    {ToolId::PickColor,
     3,
     "I",
     "Pick Color",
     ToolPicture::Eyedropper,
     ViewCursor::ColorPicker,
     &ToolFlags::PickColorTool,
     Gesture::ColourPick,
     {}},
    {ToolId::Draw,
     4,
     "B",
     "Draw",
     ToolPicture::Pencil,
     ViewCursor::Pencil,
     &ToolFlags::DrawTool,
     Gesture::Stroke,
     {}},
    {ToolId::Line,
     5,
     "L",
     "Draw Line",
     ToolPicture::Line,
     ViewCursor::Pencil,
     &ToolFlags::LineTool,
     Gesture::Figure,
     {Rubber::Line, drawLine, false}},
    {ToolId::SelectArea,
     6,
     "M",
     "Select Area",
     ToolPicture::Marquee,
     ViewCursor::Pencil,
     &ToolFlags::SelectTool,
     Gesture::Marquee,
     {}},
    {ToolId::Circle,
     7,
     "C",
     "Draw Circle",
     ToolPicture::Oval,
     ViewCursor::Pencil,
     &ToolFlags::CircleTool,
     Gesture::Figure,
     {Rubber::Oval, drawOval, false}},
    {ToolId::FilledCircle,
     8,
     "Shift+C",
     "Filled Circle",
     ToolPicture::FilledOval,
     ViewCursor::Pencil,
     &ToolFlags::FilledCircleTool,
     Gesture::Figure,
     {Rubber::Oval, drawOval, true}},
    {ToolId::Rect,
     9,
     "R",
     "Draw Rectangle",
     ToolPicture::Box,
     ViewCursor::Pencil,
     &ToolFlags::RectTool,
     Gesture::Figure,
     {Rubber::Box, drawBox, false}},
    {ToolId::FilledRect,
     10,
     "Shift+R",
     "Filled Rectangle",
     ToolPicture::FilledBox,
     ViewCursor::Pencil,
     &ToolFlags::FilledRectTool,
     Gesture::Figure,
     {Rubber::Box, drawBox, true}},
};

// Compares each row's id, as a number, with its position. Swapping the Fill and PickColor rows
// would fail at i = 1, where the id found is 2.
constexpr bool inIdOrder() {
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (static_cast<std::size_t>(Rows[i].id) != i)
            return false;
    return true;
}
static_assert(inIdOrder(), "toolSpec(id) indexes the rows by id");

} // namespace

std::span<const ToolSpec> toolTable() {
    return Rows;
}

// The index is used as it comes, so `id` must be an enumerator that has a row.
const ToolSpec& toolSpec(ToolId id) {
    return Rows[static_cast<std::size_t>(id)];
}

// Searches by button number, so it does not depend on row order. Button 6 finds SelectArea; 11 and
// 12 match no row, and the null tells Toolbar1_ButtonClick to try the history buttons.
const ToolSpec* toolOnButton(int index) {
    for (const ToolSpec& tool : Rows)
        if (tool.button == index)
            return &tool;
    return nullptr;
}

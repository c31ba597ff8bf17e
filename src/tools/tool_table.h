// The tool table: one row a tool, and everything the editor knows of a tool
// is in its row. The toolbar and its keys, the selectors, the toolbar
// pictures, the view's cursor, the tool in force and the pointer dispatch all
// read it. A new tool is a ToolId, a row and, for a figure, a draw function
// (figures.h).
#pragma once

#include "tools/figures.h"
#include "tools/tool_id.h"
#include "tools/tool_state.h"

#include <span>

// What a press on the view starts while the tool is in force.
enum class Gesture {
    Stroke,     // paints the cells the pointer crosses (the pencil and the eraser)
    Fill,       // fills on the press
    ColourPick, // armed over the tool in force; the next press takes a colour
    Marquee,    // drags out a selection
    Figure,     // drags a rubber band, drawn into the image on release
};

// The rubber band a figure's drag shows over the view.
enum class Rubber {
    None,
    Line, // the line preview, from the press to the pointer
    Box,  // the shape preview with the press and the pointer at opposite corners
    Oval, // an oval shape preview centred on the press, as wide and tall as the
          // pointer is far from it
};

// The toolbar pictures, drawn in resources/ (toolPicture).
enum class ToolPicture {
    Eraser,
    Bucket,
    Eyedropper,
    Pencil,
    Line,
    Marquee,
    Oval,
    FilledOval,
    Box,
    FilledBox,
};

// How a figure tool previews and draws; empty for the other tools.
struct FigureSpec {
    Rubber rubber = Rubber::None;
    DrawFigure draw = nullptr;
    bool filled = false; // drawn (and previewed) filled
};

struct ToolSpec {
    ToolId id;
    int button;          // its toolbar button, 1-based
    const char* key;     // its key, as key sequences spell it portably ("Shift+C")
    const char* name;    // the button's text
    ToolPicture picture; // the button's picture
    ViewCursor cursor;   // the view's cursor while it is in force
    // The flag that says it is in force; null for a tool that no code asks
    // about by its flag.
    bool ToolFlags::*flag;
    Gesture gesture;
    FigureSpec figure;
};

// After the tools, the toolbar's last two buttons step the history.
constexpr int UndoButton = 11;
constexpr int RedoButton = 12;
constexpr int ToolbarButtons = 12;

// Every tool, in ToolId order (which is the toolbar's).
std::span<const ToolSpec> toolTable();
const ToolSpec& toolSpec(ToolId id);
// The tool on toolbar button `index`; null for the history buttons and for no
// button at all.
const ToolSpec* toolOnButton(int index);

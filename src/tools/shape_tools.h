// The figure tools (line, rectangle, ellipse, each outlined or filled): one
// press-drag-release gesture, told apart only by their row's FigureSpec. The
// drag shows a rubber band over the view (Line2 or Shape1) that is never part
// of its pixels; the release draws the figure into the edit image with the
// row's draw function, in image pixels (v div 10), and records a history
// state.
#pragma once

#include "tools/tool_table.h"

struct Editor;
struct GestureState;
struct Overlays;
struct Surfaces;

// For a figure tool just chosen: the shape preview's form and the fill styles
// of the preview and the edit image (the line preview has neither).
void prepareFigure(Overlays& overlays, Surfaces& surfaces, const FigureSpec& figure);

void startFigureDrag(GestureState& gesture, double x, double y);
// The rubber band from the press to (x, y), in the colour of the buttons held.
void figurePreview(Editor& e, const FigureSpec& figure, int buttons, double x, double y);
// Draws the figure in the released button's colour if a drag is in progress,
// then removes the rubber band and repaints. A release with no drag draws and
// records nothing, but still marks the image modified and repaints. A draw
// function's KilnError leaves the drag and its preview for the caller.
void commitFigure(Editor& e, const FigureSpec& figure, int button, double x, double y);
// Ends a figure drag without drawing: no drag flag survives and no preview
// shows.
void dropFigureDrag(GestureState& gesture, Overlays& overlays);

// Pencil, eraser, colour pick, flood fill, and the view's delivery of a
// pending pixel pick. Entered only through the view's dispatch.
#pragma once

struct Editor;
struct PixelPick;
struct Surfaces;

// Begins a stroke and paints the cell under the press, so a click paints.
void startStroke(Editor& e, int button, double x, double y);
// Paints the cell whose interior strictly contains (x, y), if any (a position
// on a grid line or outside the grid paints nothing), and every cell on the
// straight line from the stroke's last painted cell to it: a quick drag whose
// moves skip cells still paints a continuous stroke.
void paintStroke(Editor& e, int buttons, double x, double y);
void endStroke(Editor& e);
// Takes the colour at the centre of the cell under the pointer (cell floor)
// into the left slot for button 1, the right slot otherwise, and disarms Pick
// Color and the eraser. A press whose cell centre lies outside the view (on
// its last grid line) leaves both slots as they were.
void pickColour(Editor& e, int button, double x, double y);
// Fills from the image pixel given by the rounding rule (v div 10).
void floodFill(Editor& e, int button, double x, double y);
void deliverPixelPick(PixelPick& pick, const Surfaces& surfaces, double x, double y);

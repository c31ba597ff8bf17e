// The floating paste: a clipboard picture drawn over the view, dragged cell by
// cell and stamped into the image on release.
//
// While it floats, the marquee shRect frames it and the marquee's top-left
// (L, T) is its position; it is drawn at the cell ((L + 2) div 10,
// (T + 2) div 10), one cell per pasted pixel, into the view's image without
// baking, so a Cls of the view removes it. Any tool choice discards it.
//
// The picture is kept once, at its own size, however large: picMove only
// takes its size (ten view units per pixel) and holds no pixels, each draw
// touches only the view pixels it covers, and the drop only the image pixels
// it covers.
#pragma once

#include "image/overlays.h"
#include "selection/selection_state.h"
#include "surface/bitmap.h"

struct Editor;

// Makes `picture` the floating picture at the view's top-left: picMove's
// size, the marquee around it. Select Area must be in force.
void startFloatingPaste(Editor& e, Bitmap picture);
// Draws the floating picture into the view at the marquee's position.
void drawFloatingPicture(Editor& e);

// Every move: the hand cursor while the pointer lies strictly inside the
// marquee of a floating picture.
void pasteHandCursor(Editor& e, double x, double y);
// Press while a picture floats (any button, anywhere on the view).
void startPasteDrag(PasteState& p, const Overlays& o, double x, double y);
// Move while dragging: the picture follows only when the pointer's cell
// changes, so it always moves by whole cells.
void movePaste(Editor& e, double x, double y);
// Release while dragging: stamps the picture into the image, transparent
// pixels left out and pixels outside the image lost, records the state and
// returns Select Area to Ready.
void dropPaste(Editor& e);

// The arrow keys move a floating picture that no drag holds, by whole cells:
// `columns` and `rows` image pixels, as a drag by as many cells would, with
// the same drawing (the marquee hides, as on a drag's first cell) and nothing
// recorded until the drop. A step stops where a further one would leave no
// pasted pixel over the image. Nothing happens while no picture floats or a
// drag holds it.
bool canNudgePaste(const PasteState& p);
void nudgePaste(Editor& e, int columns, int rows);

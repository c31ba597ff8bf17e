// What the figure tools draw into the edit image when a drag is released: one
// function a figure, all over the same two points. A new figure tool is a row
// in the tool table and a function here.
#pragma once

#include "surface/colour.h"

class Surface;

// A drag in image pixels (view units by the rounding rule, v div 10).
struct Figure {
    int anchorX = 0, anchorY = 0; // the press
    int endX = 0, endY = 0;       // the release
    int width = 0, height = 0;    // the shape preview's last size
};

using DrawFigure = void (*)(Surface& image, const Figure& f, Colour c, bool filled);

// From the anchor pixel to the end pixel, both included.
void drawLine(Surface& image, const Figure& f, Colour c, bool filled);
// The rectangle with the anchor and end pixels at opposite corners, outlined
// or filled.
void drawBox(Surface& image, const Figure& f, Colour c, bool filled);
// The ellipse centred on the anchor pixel whose full width and height are the
// last preview's, whatever the release position. A preview under one cell wide
// (width 0) has no aspect: KilnError 11, division by zero, before anything is
// drawn.
void drawOval(Surface& image, const Figure& f, Colour c, bool filled);

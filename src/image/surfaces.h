// The drawing surfaces of the window: the edit image and the views drawn
// from it. The edit image is square, 32 x 32 at start-up; the zoomed view
// follows its side (view_geometry.h) at each PaintDown.
#pragma once

#include "surface/surface.h"

struct Surfaces {
    Surface picReal{32, 32, TransparentColor};        // the edit image
    Surface picContainer{321, 321, TransparentColor}; // the zoomed view
    Surface picReal16{16, 16, 0xC0C0C0};              // the 16 x 16 view
    Surface picBasic;                                 // the palette
    Colour frameColour = Black;                       // frame round the actual-size view

    // The edit image's side in pixels.
    int side() const { return picReal.width(); }
};

// A picture with its transparency beside it, as icon files hold it, and the
// editor's 32 x 32 design made into one.
#pragma once

#include "surface/bitmap.h"

// The side of the design: the one 32 x 32 picture the editor draws.
constexpr int DesignSide = 32;

// A picture with its transparency beside it, as icon files hold it: mask
// White where the pixel is transparent, Black where it is opaque.
struct MaskedPicture {
    Bitmap colours;
    Bitmap mask;
    int side() const { return colours.width(); }
    bool transparent(int x, int y) const { return mask.at(x, y) == White; }
    friend bool operator==(const MaskedPicture&, const MaskedPicture&) = default;
};

// The design with its transparency made explicit: a pixel of exactly
// TransparentColor is transparent (colour Black), every other one opaque.
// Pixels the bitmap lacks within 32 x 32 are transparent.
MaskedPicture maskedDesign(const Bitmap& design);

// The same for a picture of any size.
MaskedPicture maskedPicture(const Bitmap& picture);

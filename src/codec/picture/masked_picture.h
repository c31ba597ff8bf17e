// A picture with its transparency beside it, as icon files hold it, and the
// editor's 32 x 32 design made into one.
#pragma once

#include "surface/bitmap.h"

#include <cstdint>
#include <vector>

// The side of the design: the one 32 x 32 picture the editor draws.
constexpr int DesignSide = 32;

// A picture with its transparency beside it, as icon files hold it: mask
// White where the pixel is transparent, Black where it is opaque.
//
// `alpha` is the picture's own straight (not premultiplied) alpha, 0 to 255,
// one value a pixel row by row, when it has one; empty when the mask alone
// says it (0 where transparent, 255 elsewhere). When present, the mask agrees
// with it: White exactly where alpha is below 128, so that whatever reads the
// mask alone (the one-image types, keyed pictures) sees what it always did.
// The colours of every pixel are kept, those of transparent ones too, so that
// a picture with alpha written out gives back every pixel.
struct MaskedPicture {
    Bitmap colours;
    Bitmap mask;
    std::vector<std::uint8_t> alpha{};
    int side() const { return colours.width(); }
    bool transparent(int x, int y) const { return mask.at(x, y) == White; }
    friend bool operator==(const MaskedPicture&, const MaskedPicture&) = default;
};

// The pixel's alpha: its own, or 0 or 255 by the mask.
std::uint8_t alphaAt(const MaskedPicture& p, int x, int y);

// Whether the alpha says more than the mask could: some value neither 0 nor
// 255, or one that disagrees with the mask (0 on an opaque pixel, 255 on a
// transparent one).
bool hasSoftAlpha(const MaskedPicture& p);

// A picture of `colours` (kept as they are) with `alpha`, one value a pixel
// (missing values count as 255), its mask made from it.
MaskedPicture pictureWithAlpha(Bitmap colours, std::vector<std::uint8_t> alpha);

// The mask that `alpha` gives a width x height picture: White where below 128.
Bitmap maskOfAlpha(const std::vector<std::uint8_t>& alpha, int width, int height);

// The picture's alpha made explicit: its own, or 0 and 255 by the mask.
std::vector<std::uint8_t> alphaOf(const MaskedPicture& p);

// The design with its transparency made explicit: a pixel of exactly
// TransparentColor is transparent (colour Black), every other one opaque.
// Pixels the bitmap lacks within 32 x 32 are transparent.
MaskedPicture maskedDesign(const Bitmap& design);

// The same for a picture of any size.
MaskedPicture maskedPicture(const Bitmap& picture);

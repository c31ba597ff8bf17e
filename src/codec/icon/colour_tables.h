// The fixed colour tables of the 1-, 4- and 8-bit icons and the choice of an
// entry for each pixel.
//
// Each table starts with pure black, so the transparent pixels (black in the
// work image) land on an exact black entry:
//  - 2 entries: black and white;
//  - 16 entries: the standard 16 Windows colours in their usual order, which
//    every icon viewer shows as intended;
//  - 256 entries: those 16, the 6 x 6 x 6 cube of levels 0, 51, ..., 255 (the
//    web-safe colours, even coverage of the whole colour space) and a ramp of
//    24 greys 8, 18, ..., 238 between the cube's greys, since icons are full of
//    shading.
#pragma once

#include "codec/icon/icon_format.h"
#include "surface/colour.h"

#include <array>
#include <span>

const std::array<RgbQuad, 2>& monochromeTable();
const std::array<RgbQuad, 16>& windows16Table();
const std::array<RgbQuad, 256>& table256();

// The entry nearest to the colour by squared distance in RGB; the lowest
// index among equals.
int nearestIndex(std::span<const RgbQuad> table, Colour c);

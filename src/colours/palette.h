// The 48-colour palette: its table and its drawing on the palette surface
// picBasic (150 x 114, back colour 0xC0C0C0), 16 x 16 squares at a pitch of
// 18 pixels, each with a one-pixel sunken edge.
#pragma once

#include "surface/surface.h"

#include <array>

namespace palette {

constexpr int Columns = 8;
constexpr int Rows = 6;
constexpr int Width = 150;
constexpr int Height = 114;
constexpr Colour BackColour = 0xC0C0C0;
// Edge colours of a sunken edge: shadow above and left, highlight below and right.
constexpr Colour EdgeShadow = 0x808080;
constexpr Colour EdgeHighlight = White;

// PaletteColors(i, j), i the column 1..8, j the row 1..6.
Colour PaletteColors(int i, int j);

// A fresh palette surface, drawn.
Surface drawPalette();

// The 1-based column and row under a position of the palette: Int(v / 18) + 1.
int cellOf(double v);
// The point at which a cell's colour is read back: 18 * cell - 9.
inline int samplePoint(int cell) {
    return 18 * cell - 9;
}

} // namespace palette

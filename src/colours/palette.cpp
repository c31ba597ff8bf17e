/*
 * Draws the colour grid and turns positions on it back into cells. drawPalette takes each colour
 * from PaletteColors, fills the squares and then lays the edges, while cellOf goes the other way,
 * from a coordinate to a 1-based index.
 */
#include "colours/palette.h"

#include <cmath>

namespace palette {

namespace {

// Rows come first, so a lookup is [j - 1][i - 1]. RGB(64, 0, 64) stands in both row 5 and row 6 of
// column 7, so a colour does not identify one cell.
constexpr std::array<std::array<Colour, Columns>, Rows> table{{
    {RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
     RGB(128, 255, 255), RGB(0, 128, 255), RGB(255, 128, 192), RGB(255, 128, 255)},
    {RGB(255, 0, 0), RGB(255, 255, 0), RGB(128, 255, 0), RGB(0, 255, 64), RGB(0, 255, 255),
     RGB(0, 128, 192), RGB(128, 128, 192), RGB(255, 0, 255)},
    {RGB(128, 64, 64), RGB(255, 128, 64), RGB(0, 255, 0), RGB(0, 128, 128), RGB(0, 64, 128),
     RGB(128, 128, 255), RGB(128, 0, 64), RGB(255, 0, 128)},
    {RGB(128, 0, 0), RGB(255, 128, 0), RGB(0, 128, 0), RGB(0, 128, 64), RGB(0, 0, 255),
     RGB(0, 0, 160), RGB(128, 0, 128), RGB(128, 0, 255)},
    {RGB(64, 0, 0), RGB(128, 64, 0), RGB(0, 64, 0), RGB(0, 64, 64), RGB(0, 0, 128), RGB(0, 0, 64),
     RGB(64, 0, 64), RGB(64, 0, 128)},
    {RGB(0, 0, 0), RGB(128, 128, 0), RGB(128, 128, 64), RGB(128, 128, 128), RGB(64, 128, 128),
     RGB(192, 192, 192), RGB(64, 0, 64), RGB(255, 255, 255)},
}};

// DrawEdge(BDR_SUNKENOUTER, BF_RECT) on the rectangle [l, r) x [t, b).
void sunkenEdge(Surface& s, int l, int t, int r, int b) {
    s.BoxFilled(l, t, r - 1, t, EdgeShadow);
    s.BoxFilled(l, t, l, b - 1, EdgeShadow);
    // Drawn after the shadow, so the highlight takes the two corners they share, (l, b - 1) and (r
    // - 1, t).
    s.BoxFilled(l, b - 1, r - 1, b - 1, EdgeHighlight);
    s.BoxFilled(r - 1, t, r - 1, b - 1, EdgeHighlight);
}

} // namespace

// No bounds check: i must be 1..8 and j 1..6.
Colour PaletteColors(int i, int j) {
    return table[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
}

Surface drawPalette() {
    Surface s(Width, Height, BackColour);
    for (int i = 1; i <= Columns; ++i)
        for (int j = 1; j <= Rows; ++j)
            s.BoxFilled(18 * i - 16, 18 * j - 16, 18 * i - 1, 18 * j - 1, PaletteColors(i, j));
    for (int i = 1; i <= Columns; ++i)
        for (int j = 1; j <= Rows; ++j) {
            // The edge box is 20 wide at a pitch of 18, so neighbours overlap by two pixels.
            // Column 1 has edges at x = 0 and 19 around its fill at 2..17; column 2 starts its
            // edge at 18 and its fill at 20, so no edge touches a fill.
            const int l = 18 * (i - 1);
            const int t = 18 * (j - 1);
            sunkenEdge(s, l, t, l + 20, t + 20);
        }
    return s;
}

// floor, not truncation, keeps -0.5 out of cell 1: it gives 0. Nothing is clamped, so 145 gives 9,
// past the last column.
int cellOf(double v) {
    return static_cast<int>(std::floor(v / 18.0)) + 1;
}

} // namespace palette

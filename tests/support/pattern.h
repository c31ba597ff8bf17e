// The one picture every fixture in tests/data shows (tests/data/README.md):
// 16 x 16 quadrants, red with a black diagonal at the top left, blue at the
// top right, white at the bottom left, `clear` at the bottom right; repeated
// every 32 pixels in the larger files.
#pragma once

#include "surface/colour.h"

// `clear` is TransparentColor, or white where the format has no transparency.
inline Colour pattern(int x, int y, Colour clear = TransparentColor) {
    const int qx = x / 16 % 2, qy = y / 16 % 2;
    if (qx == 0 && qy == 0)
        return x % 16 == y % 16 ? Black : RGB(255, 0, 0);
    if (qy == 0)
        return RGB(0, 0, 255);
    return qx == 0 ? White : clear;
}

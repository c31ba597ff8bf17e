// The frames of the animated cursor fixtures (tests/data/README.md,
// make_fixtures.py): frame i is the pattern drawn at its side, quadrants of
// half the side with a one-pixel diagonal, its red quadrant in the frame's own
// colour; each has a hot spot of its own, scaled with the side.
#pragma once

#include "codec/icon/hot_spot.h"
#include "surface/colour.h"

#include <array>

namespace animated_frames {

inline constexpr std::array<Colour, 4> Colours{RGB(255, 0, 0), RGB(0, 160, 0), RGB(255, 200, 0),
                                               RGB(128, 0, 255)};
inline constexpr std::array<HotSpot, 4> HotSpots{{{3, 2}, {8, 9}, {13, 16}, {18, 23}}};

// TransparentColor where the frame is transparent.
inline Colour pixel(int frame, int side, int x, int y) {
    const int half = side / 2;
    const int qx = x / half, qy = y / half;
    if (qx == 0 && qy == 0)
        return x == y ? Black : Colours[frame];
    if (qy == 0)
        return RGB(0, 0, 255);
    return qx == 0 ? White : TransparentColor;
}

inline HotSpot hotSpot(int frame, int side = 32) {
    return {HotSpots[frame].x * side / 32, HotSpots[frame].y * side / 32};
}

} // namespace animated_frames

/*
 * Converts fractional view coordinates to cells or image pixels.
 */
#include "image/view_geometry.h"

#include <cmath>

namespace view {

int cellFloor(double v) {
    return static_cast<int>(std::floor(v / Pitch));
}

int roundHalfEven(double v) {
    const double r = std::round(v); // halves away from zero
    // For 2.5, 2 * round(1.25) gives 2; for 3.5, 2 * round(1.75) gives 4.
    if (std::abs(v - std::trunc(v)) == 0.5)
        return static_cast<int>(2.0 * std::round(v / 2.0));
    return static_cast<int>(r);
}

int imageCoord(double v) {
    return roundHalfEven(v) / Pitch;
}

} // namespace view

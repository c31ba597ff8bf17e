// The points of a straight line between two grid points, by Bresenham's rule:
// the one walk that the drawn line and the joined pencil stroke share.
#pragma once

#include <cstdlib>

// Calls visit(x, y) for every point from (x1, y1) up to (x2, y2), the last
// one left out (as the platform's line leaves it out).
template <typename Visit> void forEachLinePoint(int x1, int y1, int x2, int y2, Visit visit) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        visit(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

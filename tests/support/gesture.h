// Drives the editor core the way a user's pointer does: a press, moves and a
// release at fractional view positions, all through the view's dispatch.
//   drag(e, mouse::Left, {25.0, 35.0}, {55.3, 71.9});
#pragma once

#include "app/editor.h"
#include "tools/dispatch.h"

#include <initializer_list>
#include <utility>

using ViewPoint = std::pair<double, double>;

inline void press(Editor& e, ViewPoint p, int button = mouse::Left) {
    viewPress(e, button, p.first, p.second);
}
inline void move(Editor& e, ViewPoint p, int buttons = mouse::Left) {
    viewMove(e, buttons, p.first, p.second);
}
inline void release(Editor& e, ViewPoint p, int button = mouse::Left) {
    viewRelease(e, button, p.first, p.second);
}

// Press at the first point, move through every point after it, release at
// the last.
inline void drag(Editor& e, int button, std::initializer_list<ViewPoint> points) {
    const ViewPoint* first = points.begin();
    press(e, *first, button);
    for (const ViewPoint* p = first + 1; p != points.end(); ++p)
        move(e, *p, button);
    release(e, *(points.end() - 1), button);
}
inline void drag(Editor& e, int button, ViewPoint from, ViewPoint to) {
    drag(e, button, {from, to});
}
inline void click(Editor& e, ViewPoint p, int button = mouse::Left) {
    drag(e, button, {p});
}

// The centre of the cell showing image pixel (c, r).
inline ViewPoint cell(int c, int r) {
    return {10.0 * c + 5.0, 10.0 * r + 5.0};
}

// The three pointer events of the zoomed view, dispatched to the tool in force.
// Positions are fractional view units; on press and release `button` is the
// one button concerned (1 left, 2 right, 4 middle), on move the mask of the
// buttons held.
#pragma once

struct Editor;
struct ReadOuts;
struct Surfaces;

namespace mouse {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
} // namespace mouse

void viewPress(Editor& e, int button, double x, double y);
void viewMove(Editor& e, int buttons, double x, double y);
// A KilnError thrown by any step of the release ends it there, silently (the
// view's error trap); a figure drag still in progress (its drawing failed)
// loses its preview.
void viewRelease(Editor& e, int button, double x, double y);

// The read-out of the cell under the pointer and of its colour (the first step
// of every move on the view).
void viewReadOut(ReadOuts& readOuts, const Surfaces& surfaces, double x, double y);

// The looks of the zoomed view that View keeps between runs in the settings
// store: the grid, shown unless "ShowGrid" holds "0", and the checkerboard
// under transparent pixels, shown only when "ShowCheckerboard" holds "1".
// Anything else stored reads as the default.
#pragma once

inline constexpr const char* ShowGridKey = "ShowGrid";
inline constexpr const char* ShowCheckerboardKey = "ShowCheckerboard";

bool storedShowGrid();
void storeShowGrid(bool on);
bool storedShowCheckerboard();
void storeShowCheckerboard(bool on);

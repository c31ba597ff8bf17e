// The repaint of the zoomed view from the edit image.
#pragma once

struct Editor;

// Stretches the edit image into the view (made anew at 10 N + 1 units a side
// first when the edit image's side N has changed), draws the grid in the grid colour
// that point (0, 0) held before (AltGridColor stays AltGridColor, anything else
// gives GridColor), chooses the frame colour of the actual-size view (white
// with the alternative grid, black otherwise) and refreshes the live preview
// (SaveTemp, which also puts the window's pointer back to the ordinary one).
void PaintDown(Editor& e);

// Set as Cursor: the button Command1 tries the image as the main window's
// mouse pointer, taken from the live preview file, and a second press gives
// the ordinary pointer back.
//
// The image pointer lasts until the next repaint: SaveTemp, which ends every
// PaintDown, sets the pointer kind back to Default while the picture,
// CursorIsSet and the caption "Reset Cursor" stay until the next press.
#pragma once

struct Editor;

constexpr const char* SetAsCursorCaption = "Set as Cursor";
constexpr const char* ResetCursorCaption = "Reset Cursor";

// The preview file is an icon and carries no hot spot: the pointer clicks at
// the document's hot spot when one is set, otherwise at the picture's centre,
// (16, 16) for the 32 x 32 image.
void Command1_Click(Editor& e);

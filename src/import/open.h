// File > Open: replaces the edit image with an icon, cursor or picture file,
// placed at the top-left at its natural size and clipped to 32 x 32, with a
// fresh history of one state, the Draw tool and the file named in the caption.
// The folder and filter are remembered as "OpenDir" and "OpenIndex".
//
// Nothing changes unless a file is loaded: unsaved work the user chose to keep
// and did not save, a cancelled dialog and a file that cannot be read (shown
// as "Error # <number> - <description>") leave the image, the history, the
// tools, CurrentFile, the caption and ImageModified as they were.
#pragma once

struct Editor;

// The first two entries keep their places, so a remembered "OpenIndex" keeps
// its meaning; the last two list what the loader reads besides them.
constexpr const char* OpenFilter =
    "Icons (*.ico;*.cur)|*.ico;*.cur|Images (*.bmp;*.jpg;*gif;*wmf)|*.bmp;*.jpg;*.gif;*wmf|"
    "PNG and JPEG pictures (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg|All files (*)|*";

void mnuOpen_Click(Editor& e);

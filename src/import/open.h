// File > Open: replaces the edit image with an icon, cursor or picture file,
// placed at the top-left at its natural size and clipped to 32 x 32, with a
// fresh history of one state, the Draw tool and the file named in the caption.
// An icon or cursor file's other sizes join it as pages (file_pages.h).
// The folder and filter are remembered as "OpenDir" and "OpenIndex".
//
// Nothing changes unless a file is loaded: unsaved work the user chose to keep
// and did not save, a cancelled dialog and a file that cannot be read (shown
// as "Error # <number> - <description>") leave the image, the history, the
// tools, CurrentFile, the caption and ImageModified as they were.
#pragma once

#include <string>

struct Editor;

// The first two entries keep their places, so a remembered "OpenIndex" keeps
// its meaning; the last two list what the loader reads besides them.
constexpr const char* OpenFilter =
    "Icons (*.ico;*.cur)|*.ico;*.cur|Images (*.bmp;*.jpg;*gif;*wmf)|*.bmp;*.jpg;*.gif;*wmf|"
    "PNG and JPEG pictures (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg|All files (*)|*";

void mnuOpen_Click(Editor& e);

// Open of a file named without the open dialog (dropped on the window, chosen
// among the recent files): the unsaved-changes question (PromptSaveChanges),
// then the file loaded as Open loads the one its dialog returns. The folder
// and filter the dialog remembers stay as they are.
//
// Both refuse what is not a plain file to read from (a pipe would wait for a
// writer, a device may never end) with "Error # 75", and a file they load
// becomes the first of the recent files, its type the document's FileType.
void OpenFileByName(Editor& e, const std::string& path);

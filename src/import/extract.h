// The icon of any file (import/file_icon.h) as the edit image: at start-up for
// a file named on the command line that is no picture, and through Options >
// Extract Icon from a file.
#pragma once

struct Editor;

constexpr const char* ExtractFilter = "All Files (*.*)|*.*";

// Draws the icon of the file named by CurrentFile over TransparentColor,
// repaints and records it as a new state on top of the history, with the
// toolbar's Undo button left disabled; the caption names the file. On failure
// it shows "Error # <number> - <description>", changes nothing and returns
// false.
bool GetLargeIcon(Editor& e);

// Options > Extract Icon from a file: the chosen file's icon becomes the edit
// image with a fresh history of one state, the Draw tool and the file named in
// the caption; the folder and filter are remembered as "ExtractDir" and
// "ExtractIndex". Unsaved work kept and not saved, a cancelled dialog or a
// file whose icon cannot be read change nothing.
void mnuExtract_Click(Editor& e);

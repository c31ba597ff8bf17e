// The cursor hot spot of the document: setting it by a click in the zoomed
// view, clearing it, and File > "Export X Cursor...".
//
// The hot spot is document state, not pixels: the views draw a marker over
// its cell, Undo and Redo leave it where it is, and setting or clearing it
// marks the image changed. Save As writes a cursor with a hot spot as the
// standard cursor (codec/icon/cursor_writer.h); without one the cursor keeps its
// old bytes.
#pragma once

struct Editor;

// Asks, waits for a click in the zoomed view (the pixel pick's wait, which
// answers with the cell), sets the hot spot there, repaints and marks the
// image changed. Cancel on the question, or the window closing while it
// waits, changes nothing.
void mnuHotSpot_Click(Editor& e);
// Removes the hot spot and marks the image changed; nothing when none is set.
void mnuClearHotSpot_Click(Editor& e);
// Asks for a file name in the save dialog and writes the image there as an X
// cursor, with the hot spot or (0, 0). Cancel writes nothing; a failed write
// shows "Error # <number> - <description>" and leaves any old file whole.
// The document, its name and ImageModified do not change: an export is not a
// save.
void mnuExportXCursor_Click(Editor& e);

constexpr const char* HotSpotQuestion =
    "Click On Pixel In Expanded View To Be The Cursor Hot Spot.";
constexpr const char* HotSpotTitle = "Cursor Hot Spot";

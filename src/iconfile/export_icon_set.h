// File > "Export Icon Set...": the image written at several sizes in one
// Windows icon, Windows cursor or X cursor file (codec/icon/icon_set_writer.h,
// codec/xcursor/xcursor_writer.h), with the rules of export_set.h.
#pragma once

struct Editor;

// Asks for the kind and the sizes, remembers them, asks for a file name in
// the save dialog (exportSetSaveRequest; a name typed without an extension
// gets the kind's, exportPath) and writes the set there,
// a cursor set with the 32 page's hot spot or the centre. A size with a page
// drawn by hand is written as drawn (with the page's own hot spot where it
// has one); only the other sizes are made from the 32. Cancel on either
// dialog writes nothing; a failed write shows "Error # <number> - <description>"
// and leaves any old file whole. Like Export X Cursor it is no save: the
// document's name, its caption, ImageModified and the history stay as they
// were.
void mnuExportIconSet_Click(Editor& e);

// Cut, Copy, Delete and Paste, reached from the selection's pop-up menu and
// from the Edit menu (Cancel Select is ChooseSelectArea itself).
//
// Cut, Copy and Delete act on a completed selection in force and do nothing
// otherwise: before any selection, during a marquee drag, or while a pasted
// picture floats (the marquee is visible then, so the Edit menu offers them).
// When the clipboard cannot be written, Cut and Copy leave the image, the
// history and the selection as they were and say so in a message.
#pragma once

struct Editor;

constexpr const char* ClipboardWriteFailedText =
    "The clipboard could not be written, so nothing was copied. The image is unchanged.";

// Copy: the selected pixels onto the clipboard, Select Area ready again, and a
// history state identical to the current image.
void mnuPopCopy_Click(Editor& e);
// Cut: as Copy, and the selected pixels of the image become TransparentColor.
void mnuPopCut_Click(Editor& e);
// Delete: the selected pixels become TransparentColor; the clipboard is not
// touched.
void mnuPopDelete_Click(Editor& e);
// Paste: drops any selection or floating picture and floats the clipboard's
// picture at the view's top-left until a press and release stamp it. Pixels
// of TransparentColor (and, from other programs, pixels less than half opaque)
// are left out. Does nothing when the clipboard holds no picture.
void PasteFromClipboard(Editor& e);

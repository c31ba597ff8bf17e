// Cut, Copy, Delete and Paste, reached from the selection's pop-up menu and
// from the Edit menu.
#pragma once

struct Editor;

void mnuPopCut_Click(Editor& e);
void mnuPopCopy_Click(Editor& e);
void mnuPopDelete_Click(Editor& e);
void PasteFromClipboard(Editor& e);

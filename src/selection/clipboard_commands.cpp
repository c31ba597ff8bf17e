#include "selection/clipboard_commands.h"

#include "app/editor.h"

void mnuPopCut_Click(Editor&) {}
void mnuPopCopy_Click(Editor&) {}
void mnuPopDelete_Click(Editor&) {}
void PasteFromClipboard(Editor&) {}

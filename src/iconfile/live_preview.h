// The live preview: after every repaint the edit image is written as an icon
// file and the 16 x 16 view is drawn from it.
#pragma once

struct Editor;

void SaveTemp(Editor& e);

// Deletes the preview file if it exists (the close sequence does this).
void DeleteTemp(Editor& e);

// The history commands as the editor runs them: they keep the edit image, the
// toolbar's Undo and Redo buttons and the view in step with the History.
#pragma once

struct Editor;

void ClearHistory(Editor& e);
// Commits the edit image and records it as a new state.
void PushUndo(Editor& e);
// Step back or forward, repaint and redraw; nothing when there is nothing to
// step to.
void UndoStep(Editor& e);
void RedoStep(Editor& e);

#include "history/undo_commands.h"

#include "app/editor.h"
#include "image/paint_down.h"

namespace {
void showState(Editor& e, const Bitmap& state) {
    e.picReal.setPicture(state);
    PaintDown(e);
    e.host.redraw();
}
} // namespace

void ClearHistory(Editor& e) {
    e.history.ClearHistory();
    e.undoButtonEnabled = false;
    e.redoButtonEnabled = false;
}

void PushUndo(Editor& e) {
    e.picReal.commit();
    e.history.PushUndo(e.picReal.image());
    e.undoButtonEnabled = e.history.canUndo();
    e.redoButtonEnabled = e.history.canRedo();
}

void UndoStep(Editor& e) {
    auto state = e.history.UndoStep();
    if (!state)
        return;
    showState(e, *state);
    e.undoButtonEnabled = e.history.canUndo();
    e.redoButtonEnabled = e.history.canRedo();
    e.host.redraw();
}

void RedoStep(Editor& e) {
    auto state = e.history.RedoStep();
    if (!state)
        return;
    showState(e, *state);
    e.redoButtonEnabled = e.history.canRedo();
    e.undoButtonEnabled = e.history.canUndo();
    e.host.redraw();
}

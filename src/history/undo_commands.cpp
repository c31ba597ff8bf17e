/*
 * Runs each history command on the editor and then sets the buttons from the stacks. A step that
 * yields a state also restores the picture, repaints and redraws; one that yields nothing changes
 * nothing.
 */
#include "history/undo_commands.h"

#include "app/editor.h"
#include "image/page_current.h"
#include "image/paint_down.h"

namespace {

// The toolbar's Undo and Redo buttons follow the stacks.
void updateButtons(const History& history, UndoButtons& buttons) {
    buttons.undoButtonEnabled = history.canUndo();
    buttons.redoButtonEnabled = history.canRedo();
}

// Makes the state the current image and shows it: one repaint, one redraw.
void showState(Editor& e, const Bitmap& state) {
    // A state pushed without pages has only its picture to restore.
    if (const std::shared_ptr<const PageSet> pages = e.history.currentPages())
        restorePages(e, *pages, state);
    else
        e.surfaces.picReal.setPicture(state);
    updateButtons(e.history, e.undoButtons);
    PaintDown(e);
    e.host.redraw();
}

} // namespace

void ClearHistory(Editor& e) {
    e.history.ClearHistory();
    updateButtons(e.history, e.undoButtons);
}

void PushUndo(Editor& e) {
    // Commit and page update come first, since the push records the image and pages as they stand.
    e.surfaces.picReal.commit();
    KeepPagesInStep(e);
    // The state gets its own PageSet, so later changes to the document's set do not reach it.
    e.history.PushUndo(e.surfaces.picReal.image(),
                       std::make_shared<const PageSet>(e.document.pages));
    updateButtons(e.history, e.undoButtons);
}

void UndoStep(Editor& e) {
    if (auto state = e.history.UndoStep())
        showState(e, *state);
}

void RedoStep(Editor& e) {
    if (auto state = e.history.RedoStep())
        showState(e, *state);
}

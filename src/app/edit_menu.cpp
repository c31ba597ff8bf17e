/*
 * Works out the Edit menu's flags afresh on each call from the history, marquee, clipboard and
 * pending pick.
 */
#include "app/edit_menu.h"

#include "app/editor.h"

EditMenuState editMenuState(const Editor& e) {
    EditMenuState s;
    s.undo = e.history.canUndo();
    s.redo = e.history.canRedo();
    const bool marquee = e.overlays.shRect.visible;
    s.cut = s.copy = s.del = s.cancelSelect = marquee;
    s.paste = e.clipboard.hasBitmap();
    s.selectAll = !e.pick.PixelPickPending;
    return s;
}

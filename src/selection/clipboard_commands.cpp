/*
 * Cut, Copy and Delete share one completed-selection test, and Cut and Copy go on only once the
 * clipboard write succeeds. Copied pixels come from the snapshot in clipSource, while clearing
 * writes to the current picReal, so after an Undo the two can differ. Paste only starts the
 * floating picture; dropPaste stamps it later.
 */
#include "selection/clipboard_commands.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "selection/marquee.h"
#include "selection/paste.h"
#include "selection/picture_clip.h"
#include "tools/selectors.h"

#include <utility>

namespace {

Bitmap selectedPixels(const SelectionState& s) {
    // Both corners are inclusive, hence the + 1: SelLeft 3 and SelRight 5 give a width of 3.
    return clipPicture(s.clipSource, s.SelLeft, s.SelTop, s.SelRight - s.SelLeft + 1,
                       s.SelBottom - s.SelTop + 1);
}

bool putSelectionOnClipboard(Editor& e) {
    if (e.clipboard.setBitmap(selectedPixels(e.selection)))
        return true;
    e.dialogs.message(
        {ClipboardWriteFailedText, app::Title, Buttons::Ok, MessageIcon::Exclamation});
    return false;
}

void clearSelectedPixels(Editor& e) {
    const SelectionState& s = e.selection;
    e.document.ImageModified = true;
    for (int r = s.SelTop; r <= s.SelBottom; ++r)
        for (int c = s.SelLeft; c <= s.SelRight; ++c)
            e.surfaces.picReal.PSet(c, r, TransparentColor);
    PaintDown(e);
    PushUndo(e);
    e.host.redraw();
    ChooseSelectArea(e);
}

} // namespace

void mnuPopCopy_Click(Editor& e) {
    if (!selectionCompleted(e) || !putSelectionOnClipboard(e))
        return;
    ChooseSelectArea(e);
    PushUndo(e);
}

void mnuPopCut_Click(Editor& e) {
    if (!selectionCompleted(e) || !putSelectionOnClipboard(e))
        return;
    clearSelectedPixels(e);
}

void mnuPopDelete_Click(Editor& e) {
    if (!selectionCompleted(e))
        return;
    clearSelectedPixels(e);
}

void PasteFromClipboard(Editor& e) {
    std::optional<Bitmap> picture =
        e.clipboard.hasBitmap() ? e.clipboard.getBitmap() : std::nullopt;
    if (!picture || picture->empty())
        return;
    // moveFloatingTo's Cls returns to the view baked here, which wipes the floating picture
    // between moves.
    e.surfaces.picContainer.commit();
    e.document.ImageModified = true;
    ChooseSelectArea(e);
    // Set after ChooseSelectArea, since any tool choice discards a floating paste.
    e.paste.PasteFloating = true;
    e.overlays.shRect.visible = false;
    e.overlays.picMove.visible = false;
    e.host.processEvents();
    startFloatingPaste(e, std::move(*picture));
    e.host.processEvents();
    e.host.redraw();
}

/*
 * Sets, clears and exports the document's hot spot. Setting and clearing both change
 * CursorHotSpot, mark the image modified and redraw; the export only reads the hot spot and the
 * image in picReal.
 */
#include "app/hot_spot_commands.h"

#include "app/editor.h"
#include "codec/kinds/output_kinds.h"
#include "codec/xcursor/xcursor_writer.h"
#include "colours/colour_commands.h"
#include "iconfile/save_as.h"
#include "tools/selectors.h"

#include <algorithm>

void mnuHotSpot_Click(Editor& e) {
    if (!AskForPixel(e, HotSpotQuestion, HotSpotTitle))
        return;
    // The view's last grid line lies one unit beyond the last cell.
    const int last = e.surfaces.side() - 1;
    // With a side of 32, last is 31, so a pick at column 32 lands on 31. Without the clamp the hot
    // spot could name a cell outside the image.
    e.document.CursorHotSpot =
        HotSpot{std::clamp(e.pick.PickedColumn, 0, last), std::clamp(e.pick.PickedRow, 0, last)};
    e.document.ImageModified = true;
    ChooseDraw(e);
    e.host.redraw();
}

void mnuClearHotSpot_Click(Editor& e) {
    if (!e.document.CursorHotSpot)
        return;
    e.document.CursorHotSpot.reset();
    e.document.ImageModified = true;
    e.host.redraw();
}

void mnuExportXCursor_Click(Editor& e) {
    FileDialogRequest request;
    request.filter = outputKind(OutputKind::XCursor).filter;
    request.fileName = DefaultSaveName(e.document.CurrentFile, e.document.Caption);
    const std::optional<FileChoice> choice = e.dialogs.saveFile(request);
    if (!choice)
        return;
    // Created only once a file is chosen, so the save dialog is answered before the busy state
    // begins.
    const Hourglass busy(e.host);
    if (const std::optional<KilnError> error = WriteXCursorFile(
            choice->path, e.surfaces.picReal.image(), e.document.CursorHotSpot.value_or(HotSpot{})))
        e.dialogs.message({error->message(), app::Title, Buttons::Ok, MessageIcon::None});
}

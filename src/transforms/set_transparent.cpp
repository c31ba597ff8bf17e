/*
 * Makes one picked colour transparent across the edit image: the command waits for the pick, then
 * commits, replaces, records and repaints in that order.
 */
#include "transforms/set_transparent.h"

#include "app/editor.h"
#include "colours/colour_commands.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "tools/selectors.h"
#include "tools/tool_in_force.h"

int ReplaceWithTransparent(Bitmap& image, Colour picked) {
    int changed = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.at(x, y) == picked) {
                image.at(x, y) = TransparentColor;
                ++changed;
            }
    return changed;
}

void mnuChgPix_Click(Editor& e) {
    if (e.tools.inForce == ToolId::Line)
        setToolInForce(e.tools, std::nullopt);
    const std::optional<Colour> picked = AskForPixel(e, ChgPixQuestion, ChgPixTitle);
    if (!picked)
        return;
    {
        // The inner block ends the Hourglass's life before the pointer is set to Default below.
        Hourglass busy(e.host);
        e.surfaces.picReal.commit();
        ReplaceWithTransparent(e.surfaces.picReal.pixels(), *picked);
        PushUndo(e);
        PaintDown(e);
        e.host.redraw();
        // This goes through ResetTools, so a selection or floating paste is dropped as well.
        ChooseDraw(e);
    }
    // The ordinary pointer, which also ends a Set as Cursor try-out.
    e.cursorTryOut.pointer.MousePointer = PointerKind::Default;
    e.document.ImageModified = true;
}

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
    // A second Set Transparent while the first waits for its pixel would
    // take the pick from under it.
    if (e.pick.PixelPickPending) {
        e.dialogs.message({PickPendingText, app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
    if (e.dialogs.message({ChgPixQuestion, ChgPixTitle, Buttons::OkCancel, MessageIcon::None}) ==
        Answer::Cancel)
        return;
    // Sets PixelPickPending, resets the tools and waits; clears the pick again
    // once it has the colour.
    const std::optional<Colour> picked = RequestPixelPick(e);
    if (!picked)
        return; // the window closed while waiting
    {
        Hourglass busy(e.host);
        e.picReal.commit();
        ReplaceWithTransparent(e.picReal.pixels(), *picked);
        PushUndo(e);
        PaintDown(e);
        e.host.redraw();
        ChooseDraw(e);
    }
    // The ordinary pointer, which also ends a Set as Cursor try-out.
    e.pointer.MousePointer = PointerKind::Default;
    e.ImageModified = true;
}

/*
 * Switches the main window's pointer between the previewed icon and the ordinary one. CursorIsSet
 * alone picks the branch, not MousePointer, so a press after a repaint has reset the pointer kind
 * still takes the image away.
 */
#include "system/set_as_cursor.h"

#include "app/editor.h"
#include "codec/icon/icon_reader.h"
#include "iconfile/live_preview.h"

void Command1_Click(Editor& e) {
    WindowPointer& p = e.cursorTryOut.pointer;
    if (!e.cursorTryOut.CursorIsSet) {
        // A missing or unreadable preview file leaves the ordinary pointer
        // and the button as they are.
        KilnError error;
        const std::optional<IconImage> icon =
            ReadIconFile(PreviewPath(e.paths), error);
        // Returning before any field is written keeps the pointer, caption and flag in step.
        if (!icon || icon->width() == 0 || icon->height() == 0)
            return;
        p.MouseIcon = icon->picture();
        const HotSpot centre{icon->width() / 2, icon->height() / 2};
        const HotSpot hot = e.document.CursorHotSpot.value_or(centre);
        p.hotX = hot.x;
        p.hotY = hot.y;
        p.MousePointer = PointerKind::Custom;
        e.cursorTryOut.Command1Caption = ResetCursorCaption;
        e.cursorTryOut.CursorIsSet = true;
    } else {
        p.MouseIcon = Bitmap();
        p.MousePointer = PointerKind::Default;
        e.cursorTryOut.Command1Caption = SetAsCursorCaption;
        e.cursorTryOut.CursorIsSet = false;
    }
}

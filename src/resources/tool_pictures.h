// Pictures of the toolbar buttons and of the view's mouse cursors, drawn in
// code. Pixels of TransparentColor are transparent.
#pragma once

#include "surface/bitmap.h"
#include "tools/tool_state.h"
#include "tools/tool_table.h"

struct CursorPicture {
    Bitmap picture; // 32 x 32
    int hotX = 0;
    int hotY = 0;
};

// The 16 x 16 picture a tool's row names.
Bitmap toolPicture(ToolPicture which);
// The 16 x 16 picture of toolbar button `index` (1..12): its tool's, or the
// history's arrows.
Bitmap toolbarPicture(int index);
// picPencil, picEraser, picFlood, picColorpicker, picHand.
CursorPicture cursorPicture(ViewCursor which);

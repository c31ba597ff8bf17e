// The main window's own mouse pointer: what shows over the window's background
// and over controls without a pointer of their own (the zoomed view, the
// palette and the text boxes keep theirs).
#pragma once

#include "surface/bitmap.h"

enum class PointerKind { Default = 0, Custom = 99 };

struct WindowPointer {
    // MousePointer: which pointer shows. Custom shows MouseIcon.
    PointerKind MousePointer = PointerKind::Default;
    // The custom picture, TransparentColor where the pointer is see-through;
    // empty when none is set. It stays set when MousePointer goes back to
    // Default, as a window's custom pointer picture does.
    Bitmap MouseIcon;
    int hotX = 0, hotY = 0;
};

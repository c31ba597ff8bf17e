// State of the Select Area tool and of the floating paste.
#pragma once

#include "surface/bitmap.h"

struct SelectionState {
    bool MarqueeReady = false;
    bool MarqueeDragging = false;
    int MarqueeAnchorX = 0, MarqueeAnchorY = 0; // view units, multiples of 10
    int MarqueeFixedX = 0, MarqueeFixedY = 0;
    int MarqueeMovingX = 0, MarqueeMovingY = 0;
    int SelLeft = 0, SelRight = 0, SelTop = 0, SelBottom = 0; // image pixels, inclusive
    bool hasSelection = false; // a selection has been completed since start-up
    Bitmap clipSource;         // picClip's source: the edit image when the selection completed
    Bitmap viewClipSource;     // PicClipMove's source: the view when the selection completed
    bool timerRunning = false; // Timer1
};

struct PasteState {
    bool PasteFloating = false;
    bool PasteDragging = false;
    int GrabOffsetX = 0, GrabOffsetY = 0;
    int DragCellX = 0, DragCellY = 0;
    Bitmap picCB, picCBmask, picCBsprite;
};

// State of the Select Area tool and of the floating paste. The marquee
// overlay itself (shRect) and the selection overlay (picMove) live with the
// other overlays in the Editor.
#pragma once

#include "surface/bitmap.h"

struct SelectionState {
    bool MarqueeReady = false;    // a press on the view may start a marquee
    bool MarqueeDragging = false; // a marquee drag is in progress
    // Marquee corners in view units, always on grid lines (0..320).
    int MarqueeAnchorX = 0, MarqueeAnchorY = 0;               // top-left of the pressed cell
    int MarqueeFixedX = 0, MarqueeFixedY = 0;                 // the corner at the anchor cell
    int MarqueeMovingX = 0, MarqueeMovingY = 0;               // the corner at the pointer's cell
    int SelLeft = 0, SelRight = 0, SelTop = 0, SelBottom = 0; // image pixels, inclusive
    // picClip's source: the edit image as it was when the selection completed.
    // Cut and Copy take the selected pixels from here, so an Undo between the
    // selection and the command does not change what reaches the clipboard.
    Bitmap clipSource;
    // PicClipMove's source: the view as it was when the selection completed.
    Bitmap viewClipSource;
    bool timerRunning = false; // Timer1, 500 ms, animates the marquee's border
};

struct PasteState {
    bool PasteFloating = false;           // a pasted picture floats and awaits placement
    bool PasteDragging = false;           // ... and is being dragged
    int GrabOffsetX = 0, GrabOffsetY = 0; // pointer minus the marquee's top-left at the press
    int DragCellX = 0, DragCellY = 0;     // X div 10, Y div 10 at the last update
    // The pasted picture at its own size, held once. Its mask (white where
    // transparent, black elsewhere) and sprite (black where transparent, the
    // colour elsewhere) are worked out pixel by pixel where it is drawn: AND
    // with the mask then OR with the sprite replaces exactly the pixels under
    // opaque pasted pixels.
    Bitmap picCB;
};

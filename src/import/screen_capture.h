// The capture window frmGrab without its widgets: the frozen screen, the
// square Shape1 that follows the pointer, the block Picture1 taken on a
// release, and the three commands of its pop-up menu.
//
// Everything here is in snapshot pixels. The window maps pointer positions
// onto them (SnapshotMapping) and shows the snapshot one snapshot pixel to a
// screen pixel, so on a screen scaled by 1.5 or 2 the square still covers
// exactly the 32 x 32 screen pixels the block takes.
#pragma once

#include "image/overlays.h"
#include "surface/bitmap.h"

#include <vector>

struct Editor;

inline constexpr int GrabSide = 32;
// Picture1's background: what the block holds where the square reaches past
// the snapshot.
inline constexpr Colour GrabBackground = RGB(128, 128, 128);

struct GrabPicture {
    bool visible = false;
    int left = 0, top = 0;
    Bitmap pixels{GrabSide, GrabSide, GrabBackground};
};

struct GrabState {
    Bitmap snapshot;
    ShapeOverlay Shape1; // inverted outline; dotted while choosing, solid once taken
    GrabPicture Picture1;
};

// The window's logical size on the screen and the snapshot's size in pixels.
struct SnapshotMapping {
    double logicalWidth = 1, logicalHeight = 1;
    int snapshotWidth = 1, snapshotHeight = 1;
    // The snapshot pixel under a pointer position given in the window's
    // logical coordinates.
    int toSnapshotX(double x) const;
    int toSnapshotY(double y) const;
    // The logical position of a snapshot pixel's top-left corner.
    double toLogicalX(double px) const;
    double toLogicalY(double py) const;
};

// GrabIcon, less the showing: a fresh state round the snapshot, with Picture1
// and Shape1 hidden.
GrabState GrabIcon(Bitmap snapshot);

// The mouse on the capture window, at snapshot pixels.
void frmGrab_MouseMove(GrabState& g, int x, int y);
void frmGrab_MouseDown(GrabState& g);
// Takes the 32 x 32 block under Shape1 into Picture1, shown in place, and
// turns Shape1 into a solid 34 x 34 frame round it. The window then shows
// the pop-up menu at the release point.
void frmGrab_MouseUp(GrabState& g);

// The 32 x 32 block of `snapshot` whose top-left corner is (left, top);
// GrabBackground where it reaches past the snapshot.
Bitmap snapshotBlock(const Bitmap& snapshot, int left, int top);

// The pixels of Shape1's outline, each with the colour it shows: the inverse
// of what lies beneath (Picture1 where shown, else the snapshot). Dotted
// outlines show every other pixel round the square.
struct OutlinePixel {
    int x, y;
    Colour colour;
};
std::vector<OutlinePixel> shape1Outline(const GrabState& g);

// "&Capture": the block becomes the edit image, one history state, changed.
// The window closes itself afterwards.
void mnuPopupSave_Click(Editor& e, GrabState& g);
// "&Reselect": hides the block and the frame.
void mnuPopupReselect_Click(GrabState& g);
// "&Abort" only closes the window: nothing of the editor changes.

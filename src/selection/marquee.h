// The Select Area tool: a marquee dragged over whole cells of the view, the
// completed selection with its overlay picMove, and the marquee's animation.
//
// States: Ready (MarqueeReady) -> press -> Dragging (MarqueeDragging) ->
// release -> Selected (neither; the marquee frames picMove) or, for a marquee
// under 2 view units, a hint and Ready again. Cut, Copy, Delete and Cancel
// Select return to Ready; any other tool leaves Select Area (ResetTools).
#pragma once

#include "image/overlays.h"
#include "selection/selection_state.h"

struct Editor;

constexpr const char* ClickWithoutDragText =
    "Select Area using Click and Drag. After Area is selected, right click in selection for "
    "clipboard functions or use Edit Menu.";
constexpr const char* PicMoveHintText = "Right click for PopUp menu or use Edit on Menubar.";

// Press on the view while Ready: anchors the marquee at the pressed cell.
void startMarquee(SelectionState& s, Overlays& o, double x, double y);
// Move on the view while Select Area is in force: the marquee spans the anchor
// cell and the pointer's cell, clamped to the view of an image `side` pixels
// square.
void trackMarquee(SelectionState& s, Overlays& o, int side, double x, double y);
// Release on the view while Select Area is in force: the marquee becomes the
// selection (SelLeft..SelBottom) and picMove shows the covered part of the view.
void completeMarquee(Editor& e);

// A selection is complete and in force (Selected): Cut, Copy and Delete act
// only then.
bool selectionCompleted(const Editor& e);

// Select All: chooses Select Area afresh (dropping any selection or floating
// picture, as every tool choice does) and selects the whole image as a drag
// from its first cell to its last would. Does nothing while a command waits
// for a pixel pick, whose click the selection would swallow.
void selectWholeImage(Editor& e);

// A press on the selection overlay, (x, y) in view units from picMove's own
// top-left: the pop-up menu with the right button, a hint with any other.
void picMove_MouseDown(Editor& e, int button, double x, double y);
// One tick of Timer1: the marquee's border turns dash-dot when dotted, and
// dotted otherwise.
void Timer1_Timer(Overlays& o);

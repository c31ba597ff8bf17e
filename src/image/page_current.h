// The current page and the edit image: making a page current, keeping the
// pages that follow the 32 in step with it, and the pages whole (the current
// one's pixels taken from the edit image) for what writes or shows them.
#pragma once

#include "image/pages.h"

#include <optional>

struct Editor;

// Makes the page of `side` current: the current page's pixels and hot spot
// are stored back into the document, picReal takes the new page's side and
// pixels (TransparentColor where transparent) and the document's hot spot
// becomes the page's own; any selection or paste is dropped and the view
// repainted. Nothing when there is no such page or it is current already.
// No history step: what the pages hold does not change.
void MakePageCurrent(Editor& e, int side);

// Back to the one 32 page of a new document (New, Extract, Open before it
// adds a file's pages): picReal is 32 x 32 again, its pixels left to the
// caller.
void ResetToDesignPage(Editor& e);

// Run where an edit ends (PushUndo), before the state is recorded: a
// following page that the edit changed becomes drawn by hand, and when the
// 32 is current every following page is made again from it. Doing it here,
// not when the pages are shown or saved, puts the pages as they are into
// every history state, so Undo gives them back without making anything.
void KeepPagesInStep(Editor& e);

// The 32 x 32 design: picReal when the 32 is current, else its stored page.
Bitmap designImage(const Editor& e);
// The same with what the 32 page keeps beside picReal (its alpha): what the
// pages that follow it are made from.
MaskedPicture designPicture(const Editor& e);
// The 32 page's hot spot, whose row and column the pages that follow keep.
std::optional<HotSpot> designPageHotSpot(const Editor& e);

// Every page with its picture, the current one's made from picReal
// (storedPagePicture) and the document's hot spot as its own.
PageSet wholePages(const Editor& e);

// A history state made the document's (Undo, Redo): the pages of the set,
// and picReal the state's current page `current`; then the page that was
// current before is made current again when the set has it, so a step shows
// its change on the page being drawn. The hot spot is no history: it stays
// while the page stays.
void restorePages(Editor& e, const PageSet& pages, const Bitmap& current);

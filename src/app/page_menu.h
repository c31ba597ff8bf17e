// The Edit menu's page rows and the moves between pages: Add Size... asks
// for a size (picked or typed) and adds that page, following the 32, as the
// current one; Remove Size removes the current page; Follow the 32 Again
// gives a page drawn by hand back to the 32. The commands themselves are
// image/page_commands.h; these are what the window's items and keys call.
#pragma once

#include <string>

struct Editor;

// Which of the rows can act on the document as it is.
struct PageMenuState {
    bool removeSize = false;  // the current page is not the 32
    bool followAgain = false; // the current page is drawn by hand, not the 32
    bool previous = false;    // a page comes before the current one
    bool next = false;        // a page comes after it
    friend bool operator==(const PageMenuState&, const PageMenuState&) = default;
};
PageMenuState pageMenuState(const Editor& e);

// Asks until the answer is a size from 1 to 256 that has no page yet, or the
// user cancels; an answer refused says why and is offered again to correct.
void mnuAddSize_Click(Editor& e);
void mnuRemoveSize_Click(Editor& e);
void mnuFollowAgain_Click(Editor& e);

// Makes the page `by` places after the current one current (before it when
// negative), stopping at the first and the last.
void stepPage(Editor& e, int by);
void previousPage(Editor& e);
void nextPage(Editor& e);

constexpr const char* AddSizeTitle = "Add Size";
// The message of a refused size, for what was typed.
std::string refusedSizeText(const std::string& typed);
std::string takenSizeText(int side);

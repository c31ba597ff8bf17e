// A started editor whose image is a known pattern, with Select Area in force.
#pragma once

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "support/gesture.h"
#include "support/started_editor.h"
#include "tools/selectors.h"

#include <gtest/gtest.h>

// Every pixel differs from every other and from TransparentColor.
inline Colour patternColour(int c, int r) {
    return RGB(8 * c, 8 * r, 100);
}

inline Bitmap patternImage() {
    Bitmap b(32, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            b.at(c, r) = patternColour(c, r);
    return b;
}

// A picture from rows of colours, top row first.
inline Bitmap picture(std::initializer_list<std::initializer_list<Colour>> rows) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.begin()->size());
    Bitmap b(w, h);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (Colour colour : row)
            b.at(c++, r) = colour;
        ++r;
    }
    return b;
}

// The w x h block of b at (x, y).
inline Bitmap block(const Bitmap& b, int x, int y, int w, int h) {
    Bitmap out(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            out.at(c, r) = b.get(x + c, y + r);
    return out;
}

// A started editor showing patternImage() as its only history state, with
// Select Area in force and nothing unsaved.
struct PatternEditor : StartedEditor {
    PatternEditor() {
        e.surfaces.picReal.setPicture(patternImage());
        PaintDown(e);
        ClearHistory(e);
        PushUndo(e);
        ChooseSelectArea(e);
        e.document.ImageModified = false;
    }
};

class SelectionTest : public ::testing::Test {
public:
    PatternEditor s;
    Editor& e = s.e;

    // Drags a marquee from the centre of one cell to the centre of another.
    void select(int c1, int r1, int c2, int r2) {
        drag(e, mouse::Left, cell(c1, r1), cell(c2, r2));
    }
    const Bitmap& image() const { return e.surfaces.picReal.image(); }
    std::size_t historySize() const { return e.history.undoSize(); }
};

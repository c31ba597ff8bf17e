// A started editor with a blank image (New), distinct colours in the two
// button slots, and small helpers to load picture literals and to compare
// images pixel by pixel.
#pragma once

#include "app/lifecycle.h"
#include "image/paint_down.h"
#include "support/gesture.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>

using Pixel = std::pair<int, int>; // (column, row)
using Pixels = std::set<Pixel>;

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);
constexpr Colour Green = RGB(0, 160, 0);

// A 32 x 32 picture: `rest` everywhere, with `rows` drawn from the top-left
// corner, one character a pixel, each character's colour taken from `key`.
inline Bitmap pictureOf(std::initializer_list<std::string> rows, const std::map<char, Colour>& key,
                        Colour rest = TransparentColor) {
    Bitmap b(32, 32, rest);
    int y = 0;
    for (const std::string& row : rows) {
        for (std::size_t x = 0; x < row.size(); ++x)
            b.set(static_cast<int>(x), y, key.at(row[x]));
        ++y;
    }
    return b;
}

// The pixels that differ between two images of the same size.
inline Pixels changedPixels(const Bitmap& before, const Bitmap& after) {
    Pixels out;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.at(x, y) != after.at(x, y))
                out.emplace(x, y);
    return out;
}

// The pixels of colour c.
inline Pixels pixelsOf(const Bitmap& b, Colour c) {
    Pixels out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.at(x, y) == c)
                out.emplace(x, y);
    return out;
}

// Every pixel of the rectangle between two corners, both included.
inline Pixels boxPixels(int l, int t, int r, int b) {
    Pixels out;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            out.emplace(x, y);
    return out;
}

// The pixels of a that are not in b.
inline Pixels without(Pixels a, const Pixels& b) {
    for (const Pixel& p : b)
        a.erase(p);
    return a;
}

// The pixels in a or b.
inline Pixels united(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The names of the flags that are set, in declaration order.
inline std::string setFlags(const ToolFlags& t) {
    std::string out;
    auto add = [&](bool on, const char* name) {
        if (on)
            out += out.empty() ? name : std::string(" ") + name;
    };
    add(t.DrawTool, "DrawTool");
    add(t.EraseTool, "EraseTool");
    add(t.FillTool, "FillTool");
    add(t.LineTool, "LineTool");
    add(t.RectTool, "RectTool");
    add(t.FilledRectTool, "FilledRectTool");
    add(t.CircleTool, "CircleTool");
    add(t.FilledCircleTool, "FilledCircleTool");
    add(t.SelectTool, "SelectTool");
    add(t.PickColorTool, "PickColorTool");
    return out;
}

class ToolsTest : public ::testing::Test {
protected:
    StartedEditor started;
    Editor& e = started.e;
    RecordingHost& host = started.host;

    void SetUp() override {
        mnuNew_Click(e);
        e.colours.PicMseColor = Red;
        e.colours.PicMseColorR = Blue;
    }

    // Shows a picture as the document, as if it had been opened.
    void load(const Bitmap& b) {
        e.surfaces.picReal.setPicture(b);
        PaintDown(e);
    }
    const Bitmap& image() const { return e.surfaces.picReal.image(); }
    std::size_t historySize() const { return e.history.undoSize(); }
};

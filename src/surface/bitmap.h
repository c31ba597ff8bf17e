// A plain rectangular array of colours; the value type every surface, history
// state, clipboard picture and file reader hands around. An empty bitmap
// (0 x 0) stands for "no picture".
#pragma once

#include "surface/colour.h"

#include <vector>

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Colour fill = Black)
        : w_(width > 0 ? width : 0), h_(height > 0 ? height : 0),
          px_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), fill) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return px_.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // Unchecked access; callers test contains() first.
    Colour at(int x, int y) const { return px_[index(x, y)]; }
    Colour& at(int x, int y) { return px_[index(x, y)]; }

    // Checked access: OutsideColour outside, writes outside are dropped.
    Colour get(int x, int y) const { return contains(x, y) ? at(x, y) : OutsideColour; }
    void set(int x, int y, Colour c) {
        if (contains(x, y))
            at(x, y) = c;
    }
    void fill(Colour c) { px_.assign(px_.size(), c); }

    const std::vector<Colour>& pixels() const { return px_; }
    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
               static_cast<std::size_t>(x);
    }
    int w_ = 0;
    int h_ = 0;
    std::vector<Colour> px_;
};

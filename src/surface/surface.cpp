/*
 * Draws pixel-exact shapes on an image in memory and rebuilds that image from its background.
 * Lines, box outlines and ellipse rims go through pen, which applies DrawWidth, while fills write
 * single pixels and ignore it. Drawing changes image_ alone; Cls repaints it from back_ and
 * picture_, and setBackColor and setPicture store their value before calling Cls, so both discard
 * what was drawn.
 */
#include "surface/surface.h"

#include "surface/blit.h"
#include "surface/line_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

Surface::Surface(int width, int height, Colour back) : image_(width, height, back), back_(back) {}

void Surface::PSet(int x, int y, Colour c) {
    image_.set(x, y, c);
}

// A pen of DrawWidth w covers a w x w square whose centre is the point.
void Surface::pen(int x, int y, Colour c) {
    if (DrawWidth <= 1) {
        image_.set(x, y, c);
        return;
    }
    // The division truncates towards zero, so even widths lean right and down: width 2 gives lo =
    // 0 and covers x to x + 1, width 3 covers x - 1 to x + 1, width 4 covers x - 1 to x + 2.
    const int lo = -(DrawWidth - 1) / 2;
    for (int j = lo; j < lo + DrawWidth; ++j)
        for (int i = lo; i < lo + DrawWidth; ++i)
            image_.set(x + i, y + j, c);
}

void Surface::Line(int x1, int y1, int x2, int y2, Colour c) {
    forEachLinePoint(x1, y1, x2, y2, [&](int x, int y) { pen(x, y, c); });
}

void Surface::BoxFilled(int x1, int y1, int x2, int y2, Colour c) {
    // Clamping first keeps the at() indices inside the image. A rectangle wholly off one side ends
    // with l > r or t > b, so nothing is painted.
    const int l = std::max(std::min(x1, x2), 0);
    const int r = std::min(std::max(x1, x2), width() - 1);
    const int t = std::max(std::min(y1, y2), 0);
    const int b = std::min(std::max(y1, y2), height() - 1);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            image_.at(x, y) = c;
}

void Surface::Box(int x1, int y1, int x2, int y2, Colour c) {
    const int l = std::min(x1, x2);
    const int r = std::max(x1, x2);
    const int t = std::min(y1, y2);
    const int b = std::max(y1, y2);
    // BoxFilled sorts its corners, so without this test a tall box one column wide at x = 5 would
    // fill columns 4 to 6. The fill comes first so that a wide outline stays on top.
    if (fillStyle == FillStyle::Solid && r - l >= 2 && b - t >= 2)
        BoxFilled(l + 1, t + 1, r - 1, b - 1, FillColor);
    for (int x = l; x <= r; ++x) {
        pen(x, t, c);
        pen(x, b, c);
    }
    for (int y = t; y <= b; ++y) {
        pen(l, y, c);
        pen(r, y, c);
    }
}

namespace {

// A pixel belongs to the ellipse when its centre lies inside it, measured
// with a half-pixel allowance so that radius 0 still covers the centre row or
// column and half radii give symmetric figures about a half-pixel centre.
bool insideEllipse(double dx, double dy, double rx, double ry) {
    // With centre 0.5 and both radii 1.5 the divisor is 2 * 2: pixels -1 to 2 pass on each axis,
    // but corner (2, 2) gives 1.125 and stays out.
    const double ax = rx + 0.5;
    const double ay = ry + 0.5;
    return (dx * dx) / (ax * ax) + (dy * dy) / (ay * ay) <= 1.0 + 1e-9;
}

} // namespace

void Surface::Ellipse(double cx, double cy, double rx, double ry, Colour c) {
    rx = std::abs(rx);
    ry = std::abs(ry);
    const int l = static_cast<int>(std::floor(cx - rx - 1));
    const int r = static_cast<int>(std::ceil(cx + rx + 1));
    const int t = static_cast<int>(std::floor(cy - ry - 1));
    const int b = static_cast<int>(std::ceil(cy + ry + 1));
    auto in = [&](int x, int y) { return insideEllipse(x - cx, y - cy, rx, ry); };
    for (int y = t; y <= b; ++y) {
        for (int x = l; x <= r; ++x) {
            if (!in(x, y))
                continue;
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            if (edge)
                pen(x, y, c);
            else if (fillStyle == FillStyle::Solid)
                image_.set(x, y, FillColor);
        }
    }
}

void Surface::Circle(double cx, double cy, double r, Colour c, double aspect) {
    // The larger radius stays r: for r = 10, aspect 0.5 gives radii 10 and 5, aspect 2 gives 5 and
    // 10.
    if (aspect <= 1.0)
        Ellipse(cx, cy, r, r * aspect, c);
    else
        Ellipse(cx, cy, r / aspect, r, c);
}

void Surface::PaintPicture(const Bitmap& src, int x, int y, int w, int h) {
    StretchBlt(image_, x, y, w, h, src, 0, 0, src.width(), src.height(), RasterOp::SrcCopy);
}

void Surface::Cls() {
    image_.fill(back_);
    BitBlt(image_, 0, 0, picture_.width(), picture_.height(), picture_, 0, 0, RasterOp::SrcCopy);
}

void Surface::setBackColor(Colour c) {
    back_ = c;
    Cls();
}

void Surface::setPicture(const Bitmap& p) {
    picture_ = p;
    Cls();
}

void Surface::FloodFillSurface(int x, int y, Colour target) {
    // A target equal to FillColor has to be refused, because filled pixels would still match and
    // be pushed again without end.
    if (!image_.contains(x, y) || image_.at(x, y) != target || target == FillColor)
        return;
    std::vector<std::pair<int, int>> stack{{x, y}};
    image_.at(x, y) = FillColor;
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        const std::pair<int, int> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (auto [nx, ny] : next) {
            if (image_.contains(nx, ny) && image_.at(nx, ny) == target) {
                // Colouring before the push means a pixel is stacked at most once.
                image_.at(nx, ny) = FillColor;
                stack.emplace_back(nx, ny);
            }
        }
    }
}

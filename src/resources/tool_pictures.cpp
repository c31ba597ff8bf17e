// Every picture is drawn with the surface operations on a TransparentColor
// background: a dark outline round light or coloured insides, so that each one
// reads on a light toolbar and on a dark one alike.
#include "resources/tool_pictures.h"

#include "surface/surface.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr Colour Ink = RGB(28, 28, 36);
constexpr Colour Paper = RGB(252, 252, 246);
constexpr Colour PencilYellow = RGB(250, 192, 40);
constexpr Colour Wood = RGB(240, 208, 156);
constexpr Colour EraserPink = RGB(244, 126, 150);
constexpr Colour Sleeve = RGB(96, 148, 230);
constexpr Colour PaintBlue = RGB(44, 124, 240);
constexpr Colour Metal = RGB(176, 182, 196);
constexpr Colour Glass = RGB(208, 234, 250);
constexpr Colour Bulb = RGB(224, 64, 64);
constexpr Colour ArrowGreen = RGB(44, 170, 84);

using Point = std::pair<int, int>;

// A line with both ends drawn (the surface's line leaves out its last point).
void segment(Surface& s, Point a, Point b, Colour c) {
    s.Line(a.first, a.second, b.first, b.second, c);
    s.PSet(b.first, b.second, c);
}

// A closed outline through the corners in order.
void polygon(Surface& s, std::initializer_list<Point> corners, Colour c) {
    const Point* prev = corners.end() - 1;
    for (const Point& p : corners) {
        segment(s, *prev, p, c);
        prev = &p;
    }
}

// Fills the still empty area around p, as the Fill Area tool does. Only the
// background is ever filled, so a point that lands on an outline cannot
// recolour the outline.
void fillAt(Surface& s, Point p, Colour c) {
    s.FillColor = c;
    s.FloodFillSurface(p.first, p.second, TransparentColor);
}

struct Vec {
    double x, y;
};

// Whether (x, y) lies within r of the segment from a to b: a stroke with
// round ends, the building block of the hand and the arrows.
bool nearSegment(double x, double y, Vec a, Vec b, double r) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
    return ex * ex + ey * ey <= r * r;
}

// Draws the region `inside` holds for: its border pixels (those with a
// neighbour outside) in ink, the rest in `fill`.
template <typename Inside> void stamp(Surface& s, Inside inside, Colour fill) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            if (!inside(x, y))
                continue;
            const bool border =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            s.PSet(x, y, border ? Ink : fill);
        }
}

// A frame for things held at 45 degrees, tip at the bottom left: a steps
// along the axis towards the top right, d steps across it (negative: the
// upper left side, positive: the lower right side).
struct Diagonal {
    int tipX, tipY;
    Point at(int a, int d) const { return {tipX + a + d, tipY - a + d}; }
};

// A pencil of half-width w: graphite tip, wooden cone up to `cone`, yellow
// body up to `ferrule`, pink eraser up to `end`.
void pencil(Surface& s, Diagonal f, int cone, int ferrule, int end, int w) {
    polygon(s, {f.at(0, 0), f.at(cone, w), f.at(end, w), f.at(end, -w), f.at(cone, -w)}, Ink);
    segment(s, f.at(cone, -w), f.at(cone, w), Ink);
    segment(s, f.at(ferrule, -w), f.at(ferrule, w), Ink);
    fillAt(s, f.at((cone + ferrule) / 2, 0), PencilYellow);
    fillAt(s, f.at((ferrule + end + 1) / 2, 0), EraserPink);
    fillAt(s, f.at(cone - 1, 0), Wood);
    // The graphite: the first part of the cone.
    const int lead = cone / 3;
    for (int a = 0; a <= lead; ++a)
        for (int d = -a; d <= a; ++d)
            if (s.Point(f.at(a, d).first, f.at(a, d).second) != TransparentColor)
                s.PSet(f.at(a, d).first, f.at(a, d).second, Ink);
    // A highlight along the lower side of the body.
    segment(s, f.at(cone + 1, w - 1), f.at(ferrule - 1, w - 1), Paper);
}

// An eyedropper: thin glass tube from the tip, a collar, a rubber bulb.
void eyedropper(Surface& s, Diagonal f, int tube, int collar, int bulbR) {
    polygon(s, {f.at(0, 0), f.at(1, 1), f.at(tube, 1), f.at(tube, -1), f.at(1, -1)}, Ink);
    fillAt(s, f.at(tube / 2, 0), Glass);
    // Paint drawn up into the lower part of the tube.
    for (int a = 1; a <= tube / 2; ++a)
        s.PSet(f.at(a, 0).first, f.at(a, 0).second, PaintBlue);
    polygon(s, {f.at(tube, 2), f.at(collar, 2), f.at(collar, -2), f.at(tube, -2)}, Ink);
    fillAt(s, f.at(tube + 1, 0), Metal);
    const Point c = f.at(collar + bulbR, 0);
    s.fillStyle = FillStyle::Solid;
    s.FillColor = Bulb;
    s.Ellipse(c.first, c.second, bulbR, bulbR, Ink);
    segment(s, f.at(collar, -2), f.at(collar, 2), Ink);
}

// A block eraser seen from above and in front; its front face's bottom-left
// corner is (x, bottom).
void eraser(Surface& s, int x, int bottom, int width, int height, int depth) {
    const int right = x + width;
    const int top = bottom - height;
    // Front face, then top and side faces leaning back to the upper right.
    polygon(s, {{x, top}, {right, top}, {right, bottom}, {x, bottom}}, Ink);
    polygon(s, {{x, top}, {x + depth, top - depth}, {right + depth, top - depth}, {right, top}},
            Ink);
    polygon(s,
            {{right, top},
             {right + depth, top - depth},
             {right + depth, bottom - depth},
             {right, bottom}},
            Ink);
    const int split = x + width * 2 / 5;
    segment(s, {split, top}, {split, bottom}, Ink);
    segment(s, {split, top}, {split + depth, top - depth}, Ink);
    fillAt(s, {x + 1, top + 1}, EraserPink);
    fillAt(s, {split + 1, top + 1}, Sleeve);
    fillAt(s, {x + 2, top - 1}, Paper);
    fillAt(s, {split + 3, top - 1}, Paper);
    fillAt(s, {right + 1, top}, Metal);
}

// A paint bucket tipped over to the right, its bottom centred on `bottom`,
// `len` long to the elliptical mouth full of paint. A stream falls from the
// lowest point of the rim down to row `landY`; returns where it lands.
Point bucket(Surface& s, Vec bottom, double len, double wBottom, double wMouth, int landY) {
    const Vec axis{0.74, 0.67}; // from the bottom to the mouth: right and down
    const Vec across{-axis.y, axis.x};
    const double lipDepth = wMouth * 0.3; // the mouth's ellipse, seen slanting
    auto local = [&](int x, int y) {
        const double px = x - bottom.x, py = y - bottom.y;
        return Vec{px * axis.x + py * axis.y, px * across.x + py * across.y};
    };
    auto mouth = [&](int x, int y) {
        const Vec p = local(x, y);
        const double t = (p.x - len) / lipDepth, u = p.y / wMouth;
        return t * t + u * u <= 1.0;
    };
    auto body = [&](int x, int y) {
        const Vec p = local(x, y);
        const double w = wBottom + (wMouth - wBottom) * p.x / len;
        return (p.x >= 0 && p.x <= len && p.y >= -w && p.y <= w) || mouth(x, y);
    };
    stamp(s, body, Metal);
    stamp(s, mouth, PaintBlue);
    // A rib round the middle.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.Point(x, y) == Metal && std::abs(local(x, y).x - len * 0.4) < 0.5)
                s.PSet(x, y, Ink);
    // The lowest pixel of the rim, and the stream.
    Point lip{0, -1};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (mouth(x, y) && y > lip.second)
                lip = {x, y};
    // The stream thickens into a drop at its end, where the paint lands.
    const Point land{lip.first, landY};
    const double dropR = wMouth * 0.35;
    const Vec drop{double(land.first), landY - dropR + 0.5};
    stamp(
        s,
        [&](int x, int y) {
            return !body(x, y) &&
                   (nearSegment(x, y, {double(lip.first), double(lip.second)}, drop, 1.0) ||
                    nearSegment(x, y, drop, drop, dropR));
        },
        PaintBlue);
    return land;
}

// A hooked arrow: the head points left along the top, the shaft bends round
// to the right and comes back along the bottom (undo); the caller mirrors it
// for redo.
Bitmap undoArrow() {
    Surface s(16, 16, TransparentColor);
    const Vec centre{9.5, 8.5};
    auto inside = [&](int x, int y) {
        const double dx = x - centre.x, dy = y - centre.y;
        const double r2 = dx * dx + dy * dy;
        const bool bend = x >= centre.x && r2 <= 6.0 * 6.0 && r2 >= 2.0 * 2.0;
        const bool shaft = nearSegment(x, y, {5, 4.5}, {centre.x, 4.5}, 2.0);
        const bool tail = nearSegment(x, y, {4, 12.5}, {centre.x, 12.5}, 2.0);
        const bool head = x <= 6 && std::abs(y - 4.5) <= (x - 0.5) * 0.85;
        return bend || shaft || tail || head;
    };
    stamp(s, inside, ArrowGreen);
    return s.image();
}

Bitmap mirrored(const Bitmap& b) {
    Bitmap out(b.width(), b.height());
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.at(b.width() - 1 - x, y) = b.at(x, y);
    return out;
}

// A rectangle or an ellipse: outline tools show a dark line with a light line
// inside it, filled tools a dark line round blue.
Bitmap figure(bool oval, bool filled) {
    Surface s(16, 16, TransparentColor);
    s.fillStyle = filled ? FillStyle::Solid : FillStyle::Hollow;
    s.FillColor = PaintBlue;
    if (oval) {
        s.Ellipse(7.5, 7.5, 7, 5.5, Ink);
        if (!filled)
            s.Ellipse(7.5, 7.5, 6, 4.5, Paper);
    } else {
        s.Box(1, 3, 14, 12, Ink);
        if (!filled)
            s.Box(2, 4, 13, 11, Paper);
    }
    return s.image();
}

Bitmap lineTool() {
    Surface s(16, 16, TransparentColor);
    segment(s, {2, 12}, {12, 2}, Ink);
    segment(s, {3, 13}, {13, 3}, PaintBlue);
    segment(s, {4, 13}, {13, 4}, Ink);
    for (const Point& c : {Point{2, 13}, Point{13, 2}}) {
        s.BoxFilled(c.first - 1, c.second - 1, c.first + 1, c.second + 1, Ink);
        s.PSet(c.first, c.second, Paper);
    }
    return s.image();
}

Bitmap selectArea() {
    Surface s(16, 16, TransparentColor);
    // Marching ants: two dark pixels, two light, round the frame.
    int i = 0;
    auto ant = [&](int x, int y) { s.PSet(x, y, (i++ / 2) % 2 == 0 ? Ink : Paper); };
    for (int x = 1; x < 14; ++x)
        ant(x, 2);
    for (int y = 2; y < 13; ++y)
        ant(14, y);
    for (int x = 14; x > 1; --x)
        ant(x, 13);
    for (int y = 13; y > 2; --y)
        ant(1, y);
    return s.image();
}

Bitmap toolbarErase() {
    Surface s(16, 16, TransparentColor);
    eraser(s, 1, 13, 9, 5, 4);
    return s.image();
}

Bitmap toolbarFill() {
    Surface s(16, 16, TransparentColor);
    bucket(s, {3.0, 3.0}, 8.0, 2.5, 4.0, 15);
    return s.image();
}

Bitmap toolbarPick() {
    Surface s(16, 16, TransparentColor);
    eyedropper(s, {1, 14}, 7, 9, 2);
    return s.image();
}

Bitmap toolbarDraw() {
    Surface s(16, 16, TransparentColor);
    pencil(s, {1, 14}, 3, 9, 12, 1);
    return s.image();
}

// An open hand, palm towards the viewer, fingers up and the thumb out to
// the left.
Bitmap hand() {
    Surface s(32, 32, TransparentColor);
    const double fingerR = 2.0;
    const Vec fingerTips[] = {{10.5, 7}, {14.5, 4}, {18.5, 5}, {22.5, 8}};
    auto inside = [&](int x, int y) {
        for (const Vec& tip : fingerTips)
            if (nearSegment(x, y, tip, {tip.x, 18}, fingerR))
                return true;
        if (nearSegment(x, y, {5, 13}, {11, 21}, 2.2)) // the thumb
            return true;
        // The palm: a box with rounded lower corners.
        return nearSegment(x, y, {12, 17}, {21, 17}, 4.5) ||
               nearSegment(x, y, {12.5, 21}, {20.5, 21}, 6.0);
    };
    stamp(s, inside, Paper);
    // The gaps between the fingers, down to the palm.
    for (int i = 1; i < 4; ++i) {
        const int x = static_cast<int>(fingerTips[i].x - fingerR);
        segment(s, {x, static_cast<int>(fingerTips[i].y) + 2}, {x, 15}, Ink);
    }
    return s.image();
}

} // namespace

Bitmap toolPicture(ToolPicture which) {
    switch (which) {
    case ToolPicture::Eraser:
        return toolbarErase();
    case ToolPicture::Bucket:
        return toolbarFill();
    case ToolPicture::Eyedropper:
        return toolbarPick();
    case ToolPicture::Pencil:
        return toolbarDraw();
    case ToolPicture::Line:
        return lineTool();
    case ToolPicture::Marquee:
        return selectArea();
    case ToolPicture::Oval:
        return figure(true, false);
    case ToolPicture::FilledOval:
        return figure(true, true);
    case ToolPicture::Box:
        return figure(false, false);
    case ToolPicture::FilledBox:
        return figure(false, true);
    }
    return Bitmap(16, 16, TransparentColor);
}

Bitmap toolbarPicture(int index) {
    if (const ToolSpec* tool = toolOnButton(index))
        return toolPicture(tool->picture);
    if (index == UndoButton)
        return undoArrow();
    if (index == RedoButton)
        return mirrored(undoArrow());
    return Bitmap(16, 16, TransparentColor);
}

CursorPicture cursorPicture(ViewCursor which) {
    Surface s(32, 32, TransparentColor);
    switch (which) {
    case ViewCursor::Pencil:
        pencil(s, {1, 30}, 6, 17, 21, 2);
        return {s.image(), 1, 30};
    case ViewCursor::Eraser:
        eraser(s, 1, 22, 14, 8, 6);
        return {s.image(), 1, 22};
    case ViewCursor::Flood: {
        const Point land = bucket(s, {5.0, 5.0}, 15.0, 4.5, 7.5, 29);
        return {s.image(), land.first, land.second};
    }
    case ViewCursor::ColorPicker:
        eyedropper(s, {1, 30}, 10, 13, 4);
        return {s.image(), 1, 30};
    case ViewCursor::Hand:
        return {hand(), 16, 21};
    case ViewCursor::Default:
        break;
    }
    return {s.image(), 0, 0};
}

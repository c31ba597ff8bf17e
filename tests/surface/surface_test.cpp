/*
 * Checks the drawing surface and the bitmap copy functions by drawing small pictures and comparing
 * pixels with results worked out by hand. Most tests start from a one-colour surface or from a
 * picture written as rows of characters, call the drawing methods, and read the result back as a
 * set of positions, as rows of text or pixel by pixel. The surface keeps its fill settings, back
 * colour and committed picture between calls, so within a test the order of the calls matters.
 * Separate tests share no state.
 */
#include "surface/blit.h"
#include "surface/surface.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

using Pixels = std::set<std::pair<int, int>>;

// The pixels of `s` that hold colour c.
Pixels pixelsOf(const Surface& s, Colour c) {
    // A set drops duplicates and ignores drawing order, so two drawings compare equal when the
    // same pixels end up in the colour, however they were reached.
    Pixels p;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.Point(x, y) == c)
                p.insert({x, y});
    return p;
}

// A picture literal: one character a pixel, '.' white, 'r' red, 'b' blue.
Surface fromRows(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and the others must be
    // as long as it.
    Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), White);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Any character other than 'r' and 'b' gives white, not just '.'.
            s.PSet(x, y, ch == 'r' ? Red : ch == 'b' ? Blue : White);
        }
    return s;
}

std::vector<std::string> toRows(const Surface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height(); ++y) {
        std::string r;
        for (int x = 0; x < s.width(); ++x) {
            const Colour c = s.Point(x, y);
            // A colour outside the three known ones becomes '?', so a stray colour fails the
            // comparison instead of passing for white.
            r += c == Red ? 'r' : c == Blue ? 'b' : c == White ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

TEST(Surface, PointOutsideIsMinusOneAndPSetOutsideIsDropped) {
    Surface s(4, 3, Blue);
    EXPECT_EQ(s.Point(0, 0), Blue);
    // Each point lies one step past one edge: on a 4 by 3 surface, x = 4 and y = 3 are the first
    // positions outside.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}})
        EXPECT_EQ(s.Point(x, y), -1) << x << "," << y;
    s.PSet(4, 0, Red);
    s.PSet(-1, -1, Red);
    // The whole surface is searched, so a write that wrapped round to another row would be found
    // too.
    EXPECT_TRUE(pixelsOf(s, Red).empty());
}

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    Pixels expected;
};

TEST(Surface, LineLeavesOutItsEndPoint) {
    // In the shallow slope y rises by half a pixel a step, 0, 0.5, 1, 1.5, and halves go up: 0, 1,
    // 1, 2. In the clipped line x runs from -2 to 1, as the end point 2 is left out, and only 0
    // and 1 are on the surface.
    const LineCase cases[] = {
        {"zero length draws nothing", 2, 2, 2, 2, {}},
        {"one step draws the start only", 1, 1, 2, 1, {{1, 1}}},
        {"horizontal", 0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"vertical upwards", 1, 3, 1, 0, {{1, 3}, {1, 2}, {1, 1}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"shallow slope", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {"clipped at the edge", -2, 0, 2, 0, {{0, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        // A new surface for each case keeps the pixels of one line out of the next comparison.
        Surface s(6, 6, White);
        s.Line(c.x1, c.y1, c.x2, c.y2, Red);
        EXPECT_EQ(pixelsOf(s, Red), c.expected) << c.name;
    }
}

TEST(Surface, BoxIncludesBothCornersAndFillsByFillStyle) {
    Surface hollow(5, 5, White);
    hollow.Box(3, 3, 1, 1, Red); // corners given backwards
    EXPECT_EQ(toRows(hollow),
              (std::vector<std::string>{".....", ".rrr.", ".r.r.", ".rrr.", "....."}));

    Surface solid(5, 5, White);
    solid.fillStyle = FillStyle::Solid;
    solid.FillColor = Blue;
    // The outline takes the colour passed in and only the inside takes FillColor. The last row
    // stays white because the box ends at y = 3.
    solid.Box(0, 0, 4, 3, Red);
    EXPECT_EQ(toRows(solid),
              (std::vector<std::string>{"rrrrr", "rbbbr", "rbbbr", "rrrrr", "....."}));

    Surface filled(4, 3, White);
    // Columns 1 to 5 are asked for and 4 and 5 fall outside, which leaves 1 to 3 in rows 0 and 1.
    filled.BoxFilled(1, 0, 5, 1, Red); // BF, clipped on the right
    EXPECT_EQ(toRows(filled), (std::vector<std::string>{".rrr", ".rrr", "...."}));
}

TEST(Surface, EllipseIsSymmetricAndHonoursFill) {
    Surface s(9, 9, White);
    // Radii 3 and 2 about (4, 4) reach columns 1 to 7 and rows 2 to 6, both ends included.
    s.Ellipse(4, 4, 3, 2, Red);
    EXPECT_EQ(toRows(s), (std::vector<std::string>{
                             ".........",
                             ".........",
                             "..rrrrr..",
                             ".r.....r.",
                             ".r.....r.",
                             ".r.....r.",
                             "..rrrrr..",
                             ".........",
                             ".........",
                         }));
    // Same figure with a solid fill: the outline stays, the inside is filled.
    Surface f(9, 9, White);
    f.fillStyle = FillStyle::Solid;
    f.FillColor = Blue;
    f.Ellipse(4, 4, 3, 2, Red);
    EXPECT_EQ(pixelsOf(f, Red), pixelsOf(s, Red));
    // Three inner rows, 3 to 5, of five pixels each, columns 2 to 6.
    EXPECT_EQ(pixelsOf(f, Blue).size(), 15u);
    // Half radii centre the figure on a pixel corner and stay symmetric.
    Surface h(8, 8, White);
    h.Ellipse(3.5, 3.5, 2.5, 2.5, Red);
    const Pixels p = pixelsOf(h, Red);
    // Mirroring about 3.5 takes x to 7 - x, so column 1 pairs with column 6.
    for (auto [x, y] : p)
        EXPECT_TRUE(p.count({7 - x, y}) && p.count({x, 7 - y})) << x << "," << y;
    // Radius zero draws the centre pixel; height zero a horizontal run.
    Surface z(5, 5, White);
    z.Ellipse(2, 2, 0, 0, Red);
    EXPECT_EQ(pixelsOf(z, Red), (Pixels{{2, 2}}));
    Surface flat(7, 5, White);
    flat.Ellipse(3, 2, 2, 0, Red);
    EXPECT_EQ(pixelsOf(flat, Red), (Pixels{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
}

TEST(Surface, CircleAspectGivesTheSmallerRadius) {
    Surface a(12, 12, White), b(12, 12, White);
    // An aspect below 1 shrinks the vertical radius, 4 * 0.5 = 2; one above 1 shrinks the
    // horizontal radius, 4 / 2.0 = 2. The radius passed in stays the larger one.
    a.Circle(6, 6, 4, Red, 0.5); // wide: radii 4 and 2
    b.Ellipse(6, 6, 4, 2, Red);
    EXPECT_EQ(pixelsOf(a, Red), pixelsOf(b, Red));
    Surface c(12, 12, White), d(12, 12, White);
    c.Circle(6, 6, 4, Red, 2.0); // tall: radii 2 and 4
    d.Ellipse(6, 6, 2, 4, Red);
    EXPECT_EQ(pixelsOf(c, Red), pixelsOf(d, Red));
}

TEST(Surface, ClsBackColorPictureAndCommit) {
    Surface s(3, 2, White);
    s.PSet(0, 0, Red);
    s.Cls();
    EXPECT_TRUE(pixelsOf(s, Red).empty()) << "Cls erases drawings";
    s.PSet(1, 1, Red);
    // From here on the red pixel belongs to the picture that Cls restores, while the blue one
    // drawn afterwards is lost.
    s.commit();
    s.PSet(2, 0, Blue);
    s.Cls();
    EXPECT_EQ(s.Point(1, 1), Red) << "Cls returns to the committed picture";
    EXPECT_EQ(s.Point(2, 0), White);
    s.setBackColor(Blue);
    EXPECT_EQ(s.Point(0, 0), White) << "the committed picture covers the back colour";
    EXPECT_EQ(s.Point(1, 1), Red);
    // A picture larger than the surface is clipped; a smaller one shows the back colour.
    s.setPicture(Bitmap(5, 5, Red));
    // All 3 * 2 pixels of the surface are red; the rest of the 5 by 5 picture is cut off.
    EXPECT_EQ(pixelsOf(s, Red).size(), 6u);
    s.setPicture(Bitmap(1, 1, Red));
    EXPECT_EQ(pixelsOf(s, Red), (Pixels{{0, 0}}));
    // The back colour set earlier, while a picture covered it, shows now that the picture is
    // smaller.
    EXPECT_EQ(s.Point(2, 1), Blue);
    // An empty bitmap takes the picture away.
    s.setPicture(Bitmap());
    EXPECT_TRUE(pixelsOf(s, Red).empty());
}

TEST(Surface, FloodFillSurfaceFollowsFourNeighboursOnly) {
    Surface s = fromRows({
        "..r..",
        ".r.r.",
        "r...r",
        ".r.r.",
        "..r.b",
    });
    // The fill style keeps its default, under which Box stays hollow; the flood fill paints with
    // FillColor all the same.
    s.FillColor = Blue;
    // White pixels inside and outside the ring meet only diagonally, such as (2, 1) and (1, 0), so
    // a fill that went to eight neighbours would leak out.
    s.FloodFillSurface(2, 2, White);
    EXPECT_EQ(toRows(s), (std::vector<std::string>{
                             "..r..",
                             ".rbr.",
                             "rbbbr",
                             ".rbr.",
                             "..r.b",
                         }))
        << "areas that touch only at a corner stay apart";
    Surface same = fromRows({"rr", "rr"});
    same.FillColor = Blue;
    same.FloodFillSurface(0, 0, White); // start pixel is not the target colour
    same.FloodFillSurface(5, 5, Red);   // outside
    EXPECT_EQ(toRows(same), (std::vector<std::string>{"rr", "rr"}));
}

TEST(Blit, RasterOpsCombineBitwise) {
    Bitmap dst(2, 1, RGB(200, 100, 50));
    Bitmap mask(2, 1);
    mask.at(0, 0) = White; // keep
    mask.at(1, 0) = Black; // clear
    Bitmap sprite(2, 1);
    sprite.at(0, 0) = Black;
    sprite.at(1, 0) = Red;
    // The mask must go first: AND with white keeps the pixel and AND with black clears it, then OR
    // adds the sprite. Pixel 0 is ORed with black and stays as it was; pixel 1 becomes 0 | Red.
    BitBlt(dst, 0, 0, 2, 1, mask, 0, 0, RasterOp::SrcAnd);
    BitBlt(dst, 0, 0, 2, 1, sprite, 0, 0, RasterOp::SrcPaint);
    EXPECT_EQ(dst.at(0, 0), RGB(200, 100, 50));
    EXPECT_EQ(dst.at(1, 0), Red);
    // A copy that hangs over the edges loses what falls outside.
    Bitmap small(3, 3, White);
    // The target covers columns 2 and 3 and rows -1 and 0, so only (2, 0) is on the bitmap.
    BitBlt(small, 2, -1, 2, 2, Bitmap(2, 2, Blue), 0, 0, RasterOp::SrcCopy);
    EXPECT_EQ(small.at(2, 0), Blue);
    EXPECT_EQ(small.at(1, 0), White);
}

TEST(Blit, StretchMirrorsWithNegativeExtents) {
    Surface src = fromRows({"rb.", "..."});
    // Black occurs nowhere in the source, so a pixel the stretch missed would stand out.
    Bitmap mirrored(3, 2, Black);
    // Width -3 from x = 3 covers columns 0..2, mirrored.
    StretchBlt(mirrored, 3, 0, -3, 2, src.image(), 0, 0, 3, 2, RasterOp::SrcCopy);
    EXPECT_EQ(mirrored.at(0, 0), White);
    EXPECT_EQ(mirrored.at(1, 0), Blue);
    EXPECT_EQ(mirrored.at(2, 0), Red);
    Bitmap flipped(3, 2, Black);
    // Height -2 from y = 2 covers rows 1 and 0, so the source's top row lands in row 1.
    StretchBlt(flipped, 0, 2, 3, -2, src.image(), 0, 0, 3, 2, RasterOp::SrcCopy);
    EXPECT_EQ(flipped.at(0, 1), Red);
    EXPECT_EQ(flipped.at(0, 0), White);
    // Enlarging repeats each source pixel over its block.
    Bitmap big(6, 4, Black);
    // Both directions double: source (1, 0) fills columns 2 and 3 of rows 0 and 1, and (2, 2)
    // comes from source (1, 1).
    StretchBlt(big, 0, 0, 6, 4, src.image(), 0, 0, 3, 2, RasterOp::SrcCopy);
    EXPECT_EQ(big.at(1, 1), Red);
    EXPECT_EQ(big.at(2, 1), Blue);
    EXPECT_EQ(big.at(2, 2), White);
}

TEST(Surface, PaintPictureStretches32To321IntoExactCells) {
    Bitmap img(32, 32, White);
    img.at(31, 31) = Red;
    img.at(0, 0) = Blue;
    Surface view(321, 321, Black);
    view.PaintPicture(img, 0, 0, 321, 321);
    // By proportion, pixel v shows source column v * 32 / 321: 311 gives 31.003 and so the last
    // cell, 310 gives 30.9 and so the one before.
    for (int v = 311; v <= 319; ++v) {
        EXPECT_EQ(view.Point(v, 319), Red);
        EXPECT_EQ(view.Point(319, v), Red);
    }
    EXPECT_EQ(view.Point(310, 310), White) << "cell 30 ends before 311";
    EXPECT_EQ(view.Point(9, 9), Blue);
    EXPECT_EQ(view.Point(11, 11), White);
}

} // namespace

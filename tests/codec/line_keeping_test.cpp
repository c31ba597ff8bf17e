// Sizes that are not exact keep the 1-pixel lines of a drawn cursor: three
// cursors drawn here by hand and a yellow line, checked at 20, 24, 40 and 48
// by counting outline pixels and their 8-connected groups here, without the
// scaler's code. The figures of plain nearest neighbour (the earlier rule) are
// printed beside them.
#include "codec/scale/line_keeping.h"
#include "codec/scale/set_scaling.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr Colour T = TransparentColor;
constexpr Colour Yellow = RGB(255, 255, 0);

// A 32 x 32 design drawn as text from (x0, y0): 'B' black, 'W' white, 'Y'
// yellow, 'G' grey, anything else transparent.
Bitmap drawn(const std::vector<std::string>& rows, int x0, int y0) {
    Bitmap b(32, 32, T);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const Colour colour = c == 'B'   ? Black
                                  : c == 'W' ? White
                                  : c == 'Y' ? Yellow
                                  : c == 'G' ? RGB(128, 128, 128)
                                             : T;
            b.at(x0 + static_cast<int>(x), y0 + static_cast<int>(y)) = colour;
        }
    return b;
}

// The pointer: a black outline round white, the tip its hot spot.
const std::vector<std::string> Arrow = {
    "B",           "BB",          "BWB",        "BWWB",       "BWWWB",       "BWWWWB",
    "BWWWWWB",     "BWWWWWWB",    "BWWWWWWWB",  "BWWWWWWWWB", "BWWWWWWWWWB", "BWWWWWWBBBBB",
    "BWWWBWWB",    "BWWBBWWB",    "BWB  BWWB",  "BB   BWWB",  "B     BWWB",  "      BWWB",
    "       BWWB", "       BWWB", "        BB",
};

// The text cursor: a black stem and serifs, outlined in white.
const std::vector<std::string> IBeam = {
    "WWW.WWW", "WBBWBBW", "WWWBWWW", "..WBW..", "..WBW..", "..WBW..", "..WBW..",
    "..WBW..", "..WBW..", "..WBW..", "..WBW..", "..WBW..", "..WBW..", "..WBW..",
    "..WBW..", "..WBW..", "..WBW..", "WWWBWWW", "WBBWBBW", "WWW.WWW",
};

// The pointing hand: the index finger up, three fingers folded, the thumb
// out to the left, each finger parted from the next by a black line.
const std::vector<std::string> Hand = {
    "     BB          ", "    BWWB         ", "    BWWB         ", "    BWWB         ",
    "    BWWB         ", "    BWWBBB       ", "    BWWBWWBBB    ", "    BWWBWWBWWBB  ",
    " BB BWWBWWBWWBWB ", "BWWBBWWWWWWWWBWB ", "BWWWBWWWWWWWWWWB ", " BWWWWWWWWWWWWWB ",
    "  BWWWWWWWWWWWWB ", "  BWWWWWWWWWWWWB ", "   BWWWWWWWWWWB  ", "   BWWWWWWWWWWB  ",
    "    BWWWWWWWWB   ", "    BWWWWWWWWB   ", "    BBBBBBBBBB   ",
};

// The same scaled by plain nearest neighbour, the earlier rule: pixel i
// takes design pixel floor((i + 0.5) 32 / n).
Bitmap nearestNeighbour(const Bitmap& d, int n) {
    Bitmap out(n, n, T);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out.at(x, y) = d.at((2 * x + 1) * 16 / n, (2 * y + 1) * 16 / n);
    return out;
}

// The picture keyed as the design is: transparent pixels TransparentColor.
Bitmap keyed(const MaskedPicture& p) {
    Bitmap out(p.side(), p.side(), T);
    for (int y = 0; y < p.side(); ++y)
        for (int x = 0; x < p.side(); ++x)
            if (!p.transparent(x, y))
                out.at(x, y) = p.colours.at(x, y);
    return out;
}

// Groups of 8-connected pixels of `colour`, by flood fill.
int groups(const Bitmap& b, Colour colour) {
    const int w = b.width(), h = b.height();
    std::vector<bool> seen(static_cast<std::size_t>(w * h), false);
    int count = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (b.at(x0, y0) != colour || seen[static_cast<std::size_t>(y0 * w + x0)])
                continue;
            ++count;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[static_cast<std::size_t>(y0 * w + x0)] = true;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || b.at(nx, ny) != colour ||
                            seen[static_cast<std::size_t>(ny * w + nx)])
                            continue;
                        seen[static_cast<std::size_t>(ny * w + nx)] = true;
                        todo.push_back({nx, ny});
                    }
            }
        }
    return count;
}

bool hasIn(const Bitmap& b, Colour colour, int line, bool column) {
    for (int k = 0; k < (column ? b.height() : b.width()); ++k)
        if ((column ? b.at(line, k) : b.at(k, line)) == colour)
            return true;
    return false;
}

// Design rows (or columns) holding `colour` with none of the n-pixel rows
// near them holding it: output row j covers design rows j 32 / n up to
// (j + 1) 32 / n, and is near the rows it covers and the one beyond either
// side, as a row may be shown one design pixel from where it was.
int droppedLines(const Bitmap& design, const Bitmap& scaled, Colour colour, bool columns) {
    const int n = scaled.width();
    int dropped = 0;
    for (int r = 0; r < 32; ++r) {
        if (!hasIn(design, colour, r, columns))
            continue;
        bool kept = false;
        for (int j = 0; j < n; ++j)
            if (j * 32 < (r + 2) * n && (r - 1) * n < (j + 1) * 32)
                kept = kept || hasIn(scaled, colour, j, columns);
        dropped += !kept;
    }
    return dropped;
}

struct Figures {
    int groups = 0, droppedRows = 0, droppedColumns = 0;
    friend bool operator==(const Figures&, const Figures&) = default;
};

Figures figures(const Bitmap& design, const Bitmap& scaled, Colour colour) {
    return {groups(scaled, colour), droppedLines(design, scaled, colour, false),
            droppedLines(design, scaled, colour, true)};
}

struct Cursor {
    const char* name;
    Bitmap design;
    HotSpot hotSpot;
    Colour line; // the colour of its 1-pixel lines
};

// Each cursor at a few places, so that its lines meet the rows and columns
// that share an output line at every phase.
std::vector<Cursor> cursors() {
    std::vector<Cursor> out;
    for (int shift = 0; shift < 4; ++shift) {
        out.push_back({"arrow",
                       drawn(Arrow, 1 + shift, 1 + 2 * shift % 4),
                       {1 + shift, 1 + 2 * shift % 4},
                       Black});
        out.push_back(
            {"ibeam", drawn(IBeam, 12 + shift, 6 + shift), {15 + shift, 16 + shift}, Black});
        out.push_back({"hand", drawn(Hand, 6 + shift, 3 + shift), {11 + shift, 3 + shift}, Black});
    }
    // One-pixel yellow lines across, down and aslant on grey.
    Bitmap yellow(32, 32, RGB(128, 128, 128));
    for (int k = 2; k < 30; ++k) {
        yellow.at(k, 5) = Yellow;
        yellow.at(7, k) = Yellow;
        yellow.at(k, k) = Yellow;
    }
    out.push_back({"yellow lines", yellow, {7, 5}, Yellow});
    return out;
}

const int NotExact[] = {20, 24, 40, 48};

TEST(LineKeeping, DrawnCursorsKeepEveryOutlineConnectedAtEveryNotExactSize) {
    for (const Cursor& c : cursors()) {
        const Figures design = figures(c.design, c.design, c.line);
        for (const int n : NotExact) {
            const Bitmap scaled = keyed(scaledDesign(c.design, n, c.hotSpot));
            const Figures now = figures(c.design, scaled, c.line);
            const Figures before = figures(c.design, nearestNeighbour(c.design, n), c.line);
            std::printf("[ measured ] %-12s hot spot %2d,%2d at %2d: groups %d (nearest "
                        "neighbour %d), rows lost %d (%d), columns lost %d (%d)\n",
                        c.name, c.hotSpot.x, c.hotSpot.y, n, now.groups, before.groups,
                        now.droppedRows, before.droppedRows, now.droppedColumns,
                        before.droppedColumns);
            EXPECT_EQ(now, (Figures{design.groups, 0, 0}))
                << c.name << " at " << c.hotSpot.x << "," << c.hotSpot.y << ", " << n;
        }
    }
}

TEST(LineKeeping, TheHotSpotStaysOnTheTipsPixel) {
    for (const Cursor& c : cursors()) {
        const Colour tip = c.design.at(c.hotSpot.x, c.hotSpot.y);
        for (const int n : NotExact) {
            const Bitmap scaled = keyed(scaledDesign(c.design, n, c.hotSpot));
            const HotSpot h = scaledHotSpot(c.design, c.hotSpot, n);
            EXPECT_EQ(scaled.at(h.x, h.y), tip) << c.name << " " << n;
            // Within a pixel of the design's hot spot in proportion.
            EXPECT_LE(std::abs(h.x - c.hotSpot.x * n / 32), 1) << c.name << " " << n;
            EXPECT_LE(std::abs(h.y - c.hotSpot.y * n / 32), 1) << c.name << " " << n;
        }
    }
}

} // namespace

#include "codec/scale/line_keeping.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// The design's pixels as the rule compares them.
struct DesignPixels {
    const MaskedPicture& picture;

    bool clear(int x, int y) const {
        return x < 0 || y < 0 || x >= DesignSide || y >= DesignSide || picture.transparent(x, y);
    }
    bool agree(int x0, int y0, int x1, int y1) const {
        const bool c0 = clear(x0, y0), c1 = clear(x1, y1);
        if (c0 || c1)
            return c0 == c1;
        return picture.colours.at(x0, y0) == picture.colours.at(x1, y1);
    }
    // Whether pixel p is opaque and, channel by channel, of a colour between
    // those of opaque pixels a and b: a step of a gradient, no line.
    bool between(int xp, int yp, int xa, int ya, int xb, int yb) const {
        if (clear(xp, yp) || clear(xa, ya) || clear(xb, yb))
            return false;
        const Colour p = picture.colours.at(xp, yp), a = picture.colours.at(xa, ya),
                     b = picture.colours.at(xb, yb);
        auto within = [](int v, int u, int w) {
            return std::min(u, w) <= v && v <= std::max(u, w);
        };
        return within(redOf(p), redOf(a), redOf(b)) && within(greenOf(p), greenOf(a), greenOf(b)) &&
               within(blueOf(p), blueOf(a), blueOf(b));
    }
};

// The design's columns (or rows) as lines, compared at the places `across`
// them: the rows (or the columns) counted.
struct Lines {
    const DesignPixels& pixels;
    bool columns;
    std::span<const int> across;

    bool agree(int a, int b, int at) const {
        return columns ? pixels.agree(a, at, b, at) : pixels.agree(at, a, at, b);
    }
    bool between(int r, int a, int b, int at) const {
        return columns ? pixels.between(r, at, a, at, b, at) : pixels.between(at, r, at, a, at, b);
    }
};

constexpr int Edges = DesignSide + 2; // the lines and one beyond each side

// What leaving out the lines between kept lines a and b loses (a may be -1
// and b DesignSide, the transparent lines beyond the picture): each pixel of
// a left-out line that differs from its neighbours on both kept lines counts
// 2 where those agree (a 1-pixel line, an odd colour out) and 1 where they
// differ (an outline between fill and background), unless its colour lies
// between theirs (a step of a gradient, whose loss the eye does not see: a
// line drawn over a gradient then keeps its length in scale).
using Losses = std::array<std::array<int, Edges>, Edges>;

Losses losses(const Lines& lines) {
    Losses out{};
    for (int a = -1; a < DesignSide; ++a)
        for (int b = a + 1; b <= DesignSide; ++b) {
            int lost = 0;
            for (int r = a + 1; r < b; ++r)
                for (const int at : lines.across) {
                    if (lines.agree(r, a, at) || lines.agree(r, b, at))
                        continue;
                    if (lines.agree(a, b, at))
                        lost += 2;
                    else if (!lines.between(r, a, b, at))
                        lost += 1;
                }
            out[static_cast<std::size_t>(a + 1)][static_cast<std::size_t>(b + 1)] = lost;
        }
    return out;
}

// The design lines output line i may show, below 32: those it covers,
// floor(i 32 / size) to ceil((i + 1) 32 / size) - 1, and one more each side,
// so that where every covered line carries a line, the lines left out can
// move to a neighbour that carries none.
int firstShown(int i, int size) {
    return std::max(0, i * DesignSide / size - 1);
}
int lastShown(int i, int size) {
    return std::min(DesignSide - 1, ((i + 1) * DesignSide + size - 1) / size);
}

// The design line nearest output line i by pixel centres.
int nearest(int i, int size) {
    return (2 * i + 1) * DesignSide / (2 * size);
}

std::vector<int> centreLines(int size) {
    std::vector<int> map;
    for (int i = 0; i < size; ++i)
        map.push_back(nearest(i, size));
    return map;
}

// Below 32: of the ascending maps that give each output line one of the
// design lines it may show, leave out no more lines in a row than an output
// line covers and keep line `keep` (if any), the one that loses least; of
// those, the one nearest the centre rule (the least sum of the distances of
// pixel centres); of those, the least read from its last line back. By
// dynamic programming over the output lines.
std::vector<int> keptLines(const Lines& lines, int size, std::optional<int> keep) {
    const Losses lost = losses(lines);
    // Losses first, nearness after: the distances of a whole map stay below
    // Nearness.
    constexpr long long Nearness = 1 << 16;
    constexpr long long Never = std::numeric_limits<long long>::max() / 4;
    // No more lines left out in a row than an output line covers, so that
    // the end of a line does not go with the lines beside it.
    const int longestGap = (DesignSide + size - 1) / size;
    auto cost = [&](int a, int b) -> long long {
        if ((keep && a < *keep && *keep < b) || b - a - 1 > longestGap)
            return Never;
        return lost[static_cast<std::size_t>(a + 1)][static_cast<std::size_t>(b + 1)] * Nearness;
    };
    auto distance = [size](int i, int s) {
        return std::abs((2 * s + 1) * size - (2 * i + 1) * DesignSide);
    };
    // least[i][s]: the least cost of output lines 0..i with line i showing s;
    // from[i][s]: what line i - 1 shows then.
    std::vector<std::array<long long, DesignSide>> least(static_cast<std::size_t>(size));
    std::vector<std::array<int, DesignSide>> from(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        auto& here = least[static_cast<std::size_t>(i)];
        here.fill(Never);
        for (int s = firstShown(i, size); s <= lastShown(i, size); ++s) {
            long long before = Never;
            int previous = -1;
            if (i == 0)
                before = cost(-1, s);
            for (int p = i == 0 ? s : firstShown(i - 1, size); p < s; ++p) {
                const long long c =
                    least[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(p)];
                if (c < Never && c + cost(p, s) < before) {
                    before = c + cost(p, s);
                    previous = p;
                }
            }
            if (before >= Never)
                continue;
            here[static_cast<std::size_t>(s)] = before + distance(i, s);
            from[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] = previous;
        }
    }
    long long best = Never;
    int s = -1;
    for (int last = 0; last < DesignSide; ++last) {
        const long long c = least.back()[static_cast<std::size_t>(last)];
        if (c < Never && c + cost(last, DesignSide) < best) {
            best = c + cost(last, DesignSide);
            s = last;
        }
    }
    if (s < 0) // no map keeps `keep`
        return keptLines(lines, size, std::nullopt);
    std::vector<int> map(static_cast<std::size_t>(size));
    for (int i = size - 1; i >= 0; --i) {
        map[static_cast<std::size_t>(i)] = s;
        s = from[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)];
    }
    return map;
}

std::vector<int> everyLine() {
    std::vector<int> all(DesignSide);
    for (int k = 0; k < DesignSide; ++k)
        all[static_cast<std::size_t>(k)] = k;
    return all;
}

} // namespace

LineMaps lineKeepingMaps(const MaskedPicture& design, int size, std::optional<HotSpot> keep) {
    if (size >= DesignSide)
        return {centreLines(size), centreLines(size)};
    const DesignPixels pixels{design};
    const std::vector<int> all = everyLine();
    const auto keepX = keep ? std::optional(keep->x) : std::nullopt;
    const auto keepY = keep ? std::optional(keep->y) : std::nullopt;
    // Columns counting every row, rows counting the columns kept; then each
    // again counting only the other's kept lines, so that a column left out
    // of a diagonal can meet a row left out of it.
    LineMaps maps;
    maps.columns = keptLines({pixels, true, all}, size, keepX);
    maps.rows = keptLines({pixels, false, maps.columns}, size, keepY);
    maps.columns = keptLines({pixels, true, maps.rows}, size, keepX);
    maps.rows = keptLines({pixels, false, maps.columns}, size, keepY);
    return maps;
}

Bitmap mappedPlane(const Bitmap& plane, const LineMaps& maps) {
    const int w = static_cast<int>(maps.columns.size()), h = static_cast<int>(maps.rows.size());
    Bitmap out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.at(i, j) = plane.at(maps.columns[static_cast<std::size_t>(i)],
                                    maps.rows[static_cast<std::size_t>(j)]);
    return out;
}

int mappedIndex(std::span<const int> map, int source) {
    const int size = static_cast<int>(map.size());
    const int into = (2 * source + 1) * size / (2 * DesignSide);
    int best = 0;
    for (int i = 1; i < size; ++i) {
        const int d = std::abs(map[static_cast<std::size_t>(i)] - source),
                  b = std::abs(map[static_cast<std::size_t>(best)] - source);
        if (d < b || (d == b && d > 0 && i == into))
            best = i;
    }
    return best;
}

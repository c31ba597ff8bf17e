// A 32 x 32 design for the set tests and the pixels each size should hold,
// worked out here from the scaling rules directly rather than through the
// codec: k x k blocks by division, the 16 x 16 means by summing each 2 x 2
// block, sizes above 32 by pixel centres in floating point, and the other
// sizes below 32 by choosing the design rows and columns that lose least.
#pragma once

#include "codec/icon/hot_spot.h"
#include "surface/bitmap.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace set_design {

// Colours that differ by place; 2 x 2 blocks with every count of transparent
// pixels (the row pairs cycle through 0 to 4 of them), and a lone opaque
// pixel whose block stays transparent.
inline Bitmap design() {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = RGB((7 * x + 3 * y) % 256, 255 - 8 * y, (40 + 13 * (x ^ y)) % 256);
    for (int by = 0; by < 16; by += 1)
        for (int bx = 0; bx < 16; ++bx) {
            const int clear = (bx + by) % 5; // transparent pixels in this block
            const int xs[] = {0, 1, 0, 1}, ys[] = {0, 0, 1, 1};
            for (int i = 0; i < clear; ++i)
                b.at(2 * bx + xs[i], 2 * by + ys[i]) = TransparentColor;
        }
    return b;
}

// One pixel as R, G, B, A, transparent ones 0, 0, 0, 0.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline Rgba rgbaOf(Colour c) {
    if (c == TransparentColor)
        return {};
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF), 255};
}

// Pixels from R, G, B, A bytes, as other programs write them out.
inline std::vector<Rgba> fromRaw(std::string_view raw) {
    std::vector<Rgba> px;
    for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
        px.push_back({static_cast<std::uint8_t>(raw[i]), static_cast<std::uint8_t>(raw[i + 1]),
                      static_cast<std::uint8_t>(raw[i + 2]),
                      static_cast<std::uint8_t>(raw[i + 3])});
    return px;
}

// The design rows (or columns) shown by each of the n rows (or columns) at a
// size that is not exact, below 32: each shows a design line it covers or one
// just beyond, in order, none twice, no more than ceil(32 / n) left out in a
// row, `keep` among them; of such choices, the
// one whose left-out pixels lose least (a pixel differing from both kept
// neighbours across it: 2 if they agree, 1 if not, 0 if all three are opaque
// and its colour lies between theirs), then the one nearest by
// centres, then the least read from its last line back. `across` are the
// lines of the other way that count. Worked out by trying every line after
// every line, keeping the best way to reach each.
inline std::vector<int> chosenLines(const Bitmap& d, int n, bool columns,
                                    const std::vector<int>& across, std::optional<int> keep) {
    auto pixel = [&](int line, int at) {
        const int x = columns ? line : at, y = columns ? at : line;
        if (x < 0 || y < 0 || x > 31 || y > 31 || d.at(x, y) == TransparentColor)
            return std::optional<Colour>();
        return std::optional<Colour>(d.at(x, y));
    };
    // A colour whose every channel lies between those of two others: a step
    // of a gradient between them.
    auto between = [](Colour c, Colour u, Colour v) {
        for (const int shift : {0, 8, 16}) {
            const int x = (c >> shift) & 0xFF, a = (u >> shift) & 0xFF, b = (v >> shift) & 0xFF;
            if (x < std::min(a, b) || x > std::max(a, b))
                return false;
        }
        return true;
    };
    // What leaving out the lines between a and b costs (a -1, b 32 at the edges).
    auto loss = [&](int a, int b) -> long long {
        if ((keep && a < *keep && *keep < b) || b - a - 1 > std::ceil(32.0 / n))
            return std::numeric_limits<long long>::max() / 8;
        long long sum = 0;
        for (int r = a + 1; r < b; ++r)
            for (const int at : across) {
                const auto p = pixel(r, at), pa = pixel(a, at), pb = pixel(b, at);
                if (p == pa || p == pb)
                    continue;
                if (pa == pb)
                    sum += 2;
                else if (!(p && pa && pb && between(*p, *pa, *pb)))
                    sum += 1;
            }
        return sum;
    };
    const double k = 32.0 / n;
    auto lowest = [&](int i) { return std::max(0, static_cast<int>(std::floor(i * k)) - 1); };
    auto highest = [&](int i) { return std::min(31, static_cast<int>(std::ceil((i + 1) * k))); };
    auto off = [&](int i, int s) { return std::abs((s + 0.5) - (i + 0.5) * k); };
    using Cost = std::pair<long long, double>; // loss, distance
    const Cost none{std::numeric_limits<long long>::max(), 0};
    // reach[i][s]: the best cost of lines 0..i with line i on s, and its path.
    std::vector<std::vector<std::pair<Cost, std::vector<int>>>> reach(
        n, std::vector<std::pair<Cost, std::vector<int>>>(32, {none, {}}));
    auto better = [](const std::pair<Cost, std::vector<int>>& a,
                     const std::pair<Cost, std::vector<int>>& b) {
        if (a.first.first != b.first.first)
            return a.first.first < b.first.first;
        if (std::abs(a.first.second - b.first.second) > 1e-9)
            return a.first.second < b.first.second;
        // The least read from its last line back.
        return std::vector<int>(a.second.rbegin(), a.second.rend()) <
               std::vector<int>(b.second.rbegin(), b.second.rend());
    };
    for (int i = 0; i < n; ++i)
        for (int s = lowest(i); s <= highest(i); ++s) {
            std::pair<Cost, std::vector<int>> best{none, {}};
            if (i == 0) {
                best = {{loss(-1, s), off(0, s)}, {s}};
            } else {
                for (int p = 0; p < s; ++p) {
                    const auto& from = reach[i - 1][p];
                    if (from.first == none)
                        continue;
                    std::pair<Cost, std::vector<int>> c{
                        {from.first.first + loss(p, s), from.first.second + off(i, s)},
                        from.second};
                    c.second.push_back(s);
                    if (best.first == none || better(c, best))
                        best = c;
                }
            }
            if (best.first.first < std::numeric_limits<long long>::max() / 8)
                reach[i][s] = best;
        }
    std::pair<Cost, std::vector<int>> best{none, {}};
    for (int s = 0; s < 32; ++s) {
        const auto& r = reach[n - 1][s];
        if (r.first == none)
            continue;
        const std::pair<Cost, std::vector<int>> c{{r.first.first + loss(s, 32), r.first.second},
                                                  r.second};
        if (best.first == none || better(c, best))
            best = c;
    }
    if (best.second.empty() && keep) // no way keeps it
        return chosenLines(d, n, columns, across, std::nullopt);
    return best.second;
}

// The design column and row each of the n columns and rows shows (n not 16).
// From 32 up the nearest by centres (at 32 k, k of each); below, columns
// counting every row, rows counting the kept columns, and each once more.
inline std::pair<std::vector<int>, std::vector<int>> lineMaps(const Bitmap& d, int n,
                                                              std::optional<HotSpot> keep = {}) {
    std::vector<int> columns, rows, all;
    if (n >= 32) {
        for (int i = 0; i < n; ++i)
            columns.push_back(static_cast<int>(std::floor((i + 0.5) * 32.0 / n)));
        return {columns, columns};
    }
    for (int k = 0; k < 32; ++k)
        all.push_back(k);
    const std::optional<int> kx = keep ? std::optional(keep->x) : std::nullopt,
                             ky = keep ? std::optional(keep->y) : std::nullopt;
    columns = chosenLines(d, n, true, all, kx);
    rows = chosenLines(d, n, false, columns, ky);
    columns = chosenLines(d, n, true, rows, kx);
    rows = chosenLines(d, n, false, columns, ky);
    return {columns, rows};
}

// Where a hot spot coordinate goes: the first output line showing it, else
// the one showing the nearest line, the one whose centre range holds it on a
// tie, else the first.
inline int hotSpotLine(const std::vector<int>& map, int source) {
    const int n = static_cast<int>(map.size());
    int best = -1;
    for (int i = 0; i < n; ++i) {
        if (best < 0 || std::abs(map[i] - source) < std::abs(map[best] - source))
            best = i;
    }
    if (map[best] == source)
        return best;
    const int into = static_cast<int>(std::floor((source + 0.5) * n / 32.0));
    if (into < n && std::abs(map[into] - source) == std::abs(map[best] - source))
        return into;
    return best;
}

// A cursor's hot spot at n (n not 16): on the pixel its design pixel becomes.
inline HotSpot expectedHotSpot(const Bitmap& d, HotSpot h, int n) {
    if (n == 16 || n % 32 == 0)
        return {h.x * n / 32, h.y * n / 32};
    const auto [columns, rows] = lineMaps(d, n, h);
    return {hotSpotLine(columns, h.x), hotSpotLine(rows, h.y)};
}

// The n x n pixels, row by row from the top; `keep`, a cursor's hot spot.
inline std::vector<Rgba> expected(const Bitmap& d, int n, std::optional<HotSpot> keep = {}) {
    std::vector<Rgba> out;
    const bool exact = n == 16 || n % 32 == 0;
    const auto maps =
        exact ? std::pair<std::vector<int>, std::vector<int>>() : lineMaps(d, n, keep);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (n == 16) {
                int opaque = 0, r = 0, g = 0, b = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const Rgba p = rgbaOf(d.at(2 * x + dx, 2 * y + dy));
                        if (p.a == 0)
                            continue;
                        ++opaque;
                        r += p.r;
                        g += p.g;
                        b += p.b;
                    }
                if (opaque < 2) {
                    out.push_back({});
                    continue;
                }
                // Round half up: (sum / count + 0.5) floored.
                auto mean = [opaque](int s) {
                    return static_cast<std::uint8_t>(std::floor(double(s) / opaque + 0.5));
                };
                out.push_back({mean(r), mean(g), mean(b), 255});
            } else if (n % 32 == 0) {
                out.push_back(rgbaOf(d.at(x / (n / 32), y / (n / 32))));
            } else {
                out.push_back(rgbaOf(d.at(maps.first[x], maps.second[y])));
            }
        }
    return out;
}

// The design as a picture without alpha holds it: its transparent pixels
// opaque in the editor's grey, RGB(197, 197, 197).
inline std::vector<Rgba> opaqueDesign(const Bitmap& d) {
    std::vector<Rgba> out;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Colour c = d.at(x, y);
            out.push_back({static_cast<std::uint8_t>(c & 0xFF),
                           static_cast<std::uint8_t>((c >> 8) & 0xFF),
                           static_cast<std::uint8_t>((c >> 16) & 0xFF), 255});
        }
    return out;
}

} // namespace set_design

// The box filter of kilnconv --fit worked out here in floating point, pixel
// by pixel from the overlap of each source pixel with each output pixel, for
// the tests to compare the codec's integer sums against.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace box_reference {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A w x h picture, row by row from the top, into an n x n square: scaled by
// its longer side, centred at whole pixels, transparent outside. Each pixel
// has the mean alpha over the area it covers and the mean colour over
// premultiplied alpha (0, 0, 0 where no pixel shows), each rounded half up:
// what the 32-bit images of a set keep.
inline std::vector<Rgba> fitKeepingAlpha(const std::vector<Rgba>& src, int w, int h, int n) {
    const int L = std::max(w, h);
    const int ox = (L - w) / 2, oy = (L - h) / 2;
    // Lengths in 1/n of a source pixel: an output pixel's side is L of them, a
    // source pixel's n, so every overlap is a whole number and ties round
    // exactly.
    auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
    };
    auto rounded = [](double v) { return static_cast<std::uint8_t>(std::floor(v + 0.5)); };
    std::vector<Rgba> out;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int y = 0; y < h; ++y) {
                const double wy = overlap(j * L, (j + 1) * L, (y + oy) * n, (y + oy + 1) * n);
                if (wy == 0)
                    continue;
                for (int x = 0; x < w; ++x) {
                    const double wgt =
                        wy * overlap(i * L, (i + 1) * L, (x + ox) * n, (x + ox + 1) * n);
                    const Rgba p = src[static_cast<std::size_t>(y * w + x)];
                    r += wgt * p.a * p.r;
                    g += wgt * p.a * p.g;
                    b += wgt * p.a * p.b;
                    a += wgt * p.a;
                }
            }
            const std::uint8_t alpha = rounded(a / (double(L) * L));
            if (a == 0)
                out.push_back({});
            else
                out.push_back({rounded(r / a), rounded(g / a), rounded(b / a), alpha});
        }
    return out;
}

// The same cut at 128, as a picture without alpha of its own holds it:
// transparent results 0, 0, 0, 0; the others alpha 255.
inline std::vector<Rgba> fit(const std::vector<Rgba>& src, int w, int h, int n) {
    std::vector<Rgba> out = fitKeepingAlpha(src, w, h, n);
    for (Rgba& p : out)
        p = p.a < 128 ? Rgba{} : Rgba{p.r, p.g, p.b, 255};
    return out;
}

// A side x side picture enlarged k times by repeating every pixel as a k x k
// block: what an exact fit must bring back.
inline std::vector<Rgba> repeated(const std::vector<Rgba>& small, int side, int k) {
    const int big = side * k;
    std::vector<Rgba> large;
    large.reserve(static_cast<std::size_t>(big) * static_cast<std::size_t>(big));
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x)
            large.push_back(small[static_cast<std::size_t>((y / k) * side + x / k)]);
    return large;
}

} // namespace box_reference

// A 32 x 32 design for the set tests and the pixels each size should hold,
// worked out here from the scaling rules directly rather than through the
// codec: k x k blocks by division, the 16 x 16 means by summing each 2 x 2
// block, other sizes by pixel centres in floating point.
#pragma once

#include "surface/bitmap.h"

#include <cmath>
#include <cstdint>
#include <string_view>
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

// The n x n pixels, row by row from the top.
inline std::vector<Rgba> expected(const Bitmap& d, int n) {
    std::vector<Rgba> out;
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
                auto from = [n](int i) {
                    return static_cast<int>(std::floor((i + 0.5) * 32.0 / n));
                };
                out.push_back(rgbaOf(d.at(from(x), from(y))));
            }
        }
    return out;
}

// The pixels at size n of the design read from a picture with alpha, its
// transparent pixels at alpha 0: as expected(), but at 16 by the alpha rule
// of set_scaling.h, a block's alpha the mean of its four rounded half up
// (64 for one opaque pixel, 128 for two, 191 for three) and its colour the
// rounded mean of its opaque pixels.
inline std::vector<Rgba> expectedWithAlpha(const Bitmap& d, int n) {
    if (n != 16)
        return expected(d, n);
    std::vector<Rgba> out;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int opaque = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const Rgba p = rgbaOf(d.at(2 * x + k % 2, 2 * y + k / 2));
                opaque += p.a != 0;
                r += p.r;
                g += p.g;
                b += p.b;
            }
            auto mean = [opaque](int s) {
                return static_cast<std::uint8_t>(std::floor(double(s) / opaque + 0.5));
            };
            out.push_back(opaque == 0 ? Rgba{}
                                      : Rgba{mean(r), mean(g), mean(b),
                                             static_cast<std::uint8_t>(
                                                 std::floor(opaque * 255 / 4.0 + 0.5))});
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

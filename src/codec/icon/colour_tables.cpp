/*
 * Builds the three fixed palettes at compile time and searches them linearly. The accessors return
 * references to static constants, which callers can pass to nearestIndex as its span; the index it
 * returns has meaning only for that same table.
 */
#include "codec/icon/colour_tables.h"

namespace {

// Takes red first but fills RgbQuad in its stored order, blue first.
constexpr RgbQuad quad(int r, int g, int b) {
    return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(r), 0};
}

constexpr std::array<RgbQuad, 16> Windows16 = {
    quad(0, 0, 0),       quad(128, 0, 0),   quad(0, 128, 0),   quad(128, 128, 0),
    quad(0, 0, 128),     quad(128, 0, 128), quad(0, 128, 128), quad(192, 192, 192),
    quad(128, 128, 128), quad(255, 0, 0),   quad(0, 255, 0),   quad(255, 255, 0),
    quad(0, 0, 255),     quad(255, 0, 255), quad(0, 255, 255), quad(255, 255, 255),
};

constexpr std::array<RgbQuad, 256> make256() {
    std::array<RgbQuad, 256> t{};
    std::size_t i = 0;
    for (const RgbQuad& q : Windows16)
        t[i++] = q;
    // Red varies slowest, so levels (r, g, b) land at 16 + 36r + 6g + b. The three parts fill the
    // array exactly: 16 + 216 + 24 = 256.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t[i++] = quad(51 * r, 51 * g, 51 * b);
    for (int k = 0; k < 24; ++k)
        t[i++] = quad(8 + 10 * k, 8 + 10 * k, 8 + 10 * k);
    return t;
}

constexpr std::array<RgbQuad, 256> Table256 = make256();
constexpr std::array<RgbQuad, 2> Monochrome = {quad(0, 0, 0), quad(255, 255, 255)};

} // namespace

const std::array<RgbQuad, 2>& monochromeTable() {
    return Monochrome;
}
const std::array<RgbQuad, 16>& windows16Table() {
    return Windows16;
}
const std::array<RgbQuad, 256>& table256() {
    return Table256;
}

int nearestIndex(std::span<const RgbQuad> table, Colour c) {
    const int r = redOf(c), g = greenOf(c), b = blueOf(c);
    int best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int dr = r - table[i].red;
        const int dg = g - table[i].green;
        const int db = b - table[i].blue;
        const int d = dr * dr + dg * dg + db * db;
        // Strict comparison keeps the lower index on ties: pure red stops at entry 9, before its
        // duplicate at 196. An empty table gives 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

// A cursor's hot spot: the pixel that clicks, (0, 0) the top-left corner.
// Standard cursors keep it in the directory entry's planes and bit-count
// fields; X cursors in each image's header.
#pragma once

#include <optional>
#include <string_view>

struct HotSpot {
    int x = 0;
    int y = 0;
    friend bool operator==(const HotSpot&, const HotSpot&) = default;
};

// The hot spot lies on a pixel of a picture of that size.
constexpr bool hotSpotInside(HotSpot h, int width, int height) {
    return h.x >= 0 && h.y >= 0 && h.x < width && h.y < height;
}

// "X,Y" in decimal digits, each inside a `side` x `side` picture; nothing for
// any other text (signs, blanks, missing or extra parts, values too large).
std::optional<HotSpot> parseHotSpot(std::string_view text, int side = 32);

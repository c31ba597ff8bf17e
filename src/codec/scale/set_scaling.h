// The 32 x 32 design at the other sizes of an icon or cursor set.
//
//   32       the design itself;
//   32 k     (64, 96, ..., 256) every design pixel a k x k block, exact;
//   16       each 2 x 2 block the rounded mean of its opaque pixels, or
//            transparent when fewer than two of its four are opaque: the
//            editor's 16 x 16 view (blockMeans);
//   other n  (1 to 256) nearest neighbour by pixel centres, not exact: pixel i
//            takes design pixel floor((i + 0.5) * 32 / n).
//
// A hot spot (x, y) goes to (k x, k y), to (x / 2, y / 2) at 16, and to
// (floor(x n / 32), floor(y n / 32)) at any other n: in every case
// floor(x n / 32), so the pixel it names covers (part of) the design pixel.
#pragma once

#include "codec/icon/hot_spot.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int DesignSide = 32;
constexpr int SmallestSetSize = 1;
constexpr int LargestSetSize = 256;

// A picture with its transparency beside it, as icon files hold it: mask
// White where the pixel is transparent, Black where it is opaque.
struct MaskedPicture {
    Bitmap colours;
    Bitmap mask;
    int side() const { return colours.width(); }
    bool transparent(int x, int y) const { return mask.at(x, y) == White; }
    friend bool operator==(const MaskedPicture&, const MaskedPicture&) = default;
};

// The design with its transparency made explicit: a pixel of exactly
// TransparentColor is transparent (colour Black), every other one opaque.
// Pixels the bitmap lacks within 32 x 32 are transparent.
MaskedPicture maskedDesign(const Bitmap& design);

// The same for a picture of any size.
MaskedPicture maskedPicture(const Bitmap& picture);

// The picture divided into side x side blocks (block t spans pixels
// t w / side up to (t + 1) w / side, at least one), each the rounded mean of
// its opaque pixels, or `background` and transparent when fewer than half of
// the block's pixels are opaque. At half size: a 2 x 2 block with two opaque
// pixels stays opaque, so one-pixel lines stay visible.
MaskedPicture blockMeans(const Bitmap& colours, const Bitmap& mask, int side, Colour background);

// blockMeans of a picture whose transparent pixels are TransparentColor,
// handed back the same way: how a program's or a file's icon of another size
// becomes the 32 x 32 picture that Extract shows.
Bitmap keyedBlockMeans(const Bitmap& picture, int side);

// 16, 32 and the multiples of 32 up to 256 scale exactly.
bool exactSetSize(int size);

// The design at `size` pixels (SmallestSetSize to LargestSetSize).
MaskedPicture scaledDesign(const Bitmap& design, int size);
// The design's hot spot at `size` pixels.
HotSpot scaledHotSpot(HotSpot hotSpot, int size);

// A list of sizes such as "16,24,32": decimal numbers from 1 to 256 joined
// by commas, none twice. Nothing for any other text, with `fault` saying why.
std::optional<std::vector<int>> parseSetSizes(std::string_view text, std::string& fault);

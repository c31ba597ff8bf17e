// A picture of any size fitted into squares of several sizes with a box
// (area) filter, fed a row, or part of a row, at a time.
//
// A non-square picture is scaled by its longer side L and centred in the
// L x L square at whole source pixels (offset floor((L - w) / 2), and the same
// for the height); the rest of the square is transparent. Output pixel (i, j)
// of an n x n square covers the source area [i L / n, (i + 1) L / n) across
// and the same down, and is the area-weighted mean of the pixels it covers,
// fractional coverage at its edges included, taken over premultiplied RGBA and
// then un-premultiplied. The mean alpha, rounded, is the square's own alpha
// (masked_picture.h), its mask White where it is below 128 as everywhere a
// picture is loaded: what the 32-bit images of a set keep, and what a kind
// of one image without alpha cuts. A square whose every pixel comes out at
// alpha 0 or 255 has no alpha of its own, its transparent pixels black.
//
// The sums are exact integers and the rounding is to nearest, so a picture
// enlarged k times by repeating pixels comes back pixel for pixel. Only the
// sums of the output squares are held, never the source: memory grows with
// the output sizes alone. Each source pixel is added once, in any order, which
// is what an interlaced picture's passes need.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/picture/masked_picture.h"
#include "codec/scale/set_sizes.h"

#include <cstdint>
#include <span>
#include <vector>

class BoxFit {
public:
    // A width x height picture (each at least 1) into squares of `sizes` (each
    // 1 to LargestSetSize).
    BoxFit(int width, int height, std::span<const int> sizes);

    // Pixels of row y from `rgba` (the row's `width` pixels as R, G, B, A,
    // alpha not premultiplied): those at x0, x0 + dx, x0 + 2 dx, ... only.
    void addPixels(int y, const std::uint8_t* rgba, int x0 = 0, int dx = 1);

    // The squares in the order of `sizes`.
    std::vector<MaskedPicture> pictures() const;

private:
    struct Span {
        std::uint32_t out;    // output pixel along the axis
        std::uint32_t weight; // overlap, in 1/(n L) of a source pixel
    };
    // What one output column covers, in picture columns: the pixels it holds
    // whole ([begin, end), weight n each) and the partly covered one at
    // either edge (weight 0 when there is none or it lies in the padding).
    struct Cover {
        std::uint32_t begin, end;
        std::uint32_t left, leftWeight;
        std::uint32_t right, rightWeight;
    };
    struct Square {
        int size = 0;
        // Source row (padded to the square) p covers spans
        // [first[p], first[p + 1]).
        std::vector<std::uint32_t> first;
        std::vector<Span> spans;
        std::vector<Cover> columns;      // one an output column
        std::vector<std::uint64_t> sums; // size x size x RGBA, premultiplied
    };

    // The output columns of an L-pixel side fitted to n, moved from the
    // padded square to the picture's `width` columns at `offset`.
    static std::vector<Cover> coversOf(int side, int size, int offset, int width);

    int width_, height_, side_, offsetX_, offsetY_;
    std::vector<Square> squares_;
    // The row's premultiplied RGBA (c a, a) summed from the left: entry x
    // holds the pixels before x, so any run of a row costs one subtraction
    // whatever its length, and the sizes share the one pass over the row.
    std::vector<std::uint32_t> runningSums_;
    std::vector<std::uint32_t> premultiplied_; // a partial row's pixels, the others 0
    std::vector<std::uint32_t> across_;        // one output row of sums
};

// Where source pixel `spot` of a width x height picture lands in the n x n
// square: its place in the centred L x L square, then floor(place n / L)
// along each axis, the output pixel whose area holds the pixel's top-left
// corner.
HotSpot fittedHotSpot(HotSpot spot, int width, int height, int size);

// A bitmap whose transparent pixels are TransparentColor (as decoders hand
// pictures back), fitted whole.
std::vector<MaskedPicture> fitBitmap(const Bitmap& picture, std::span<const int> sizes);
// A picture with its own transparency (its alpha, or its mask), fitted whole.
std::vector<MaskedPicture> fitMasked(const MaskedPicture& picture, std::span<const int> sizes);

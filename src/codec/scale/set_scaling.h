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
#include "codec/picture/masked_picture.h"
#include "codec/scale/set_sizes.h"
#include "surface/bitmap.h"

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

// The design at `size` pixels (SmallestSetSize to LargestSetSize).
MaskedPicture scaledDesign(const Bitmap& design, int size);
// The design's hot spot at `size` pixels.
HotSpot scaledHotSpot(HotSpot hotSpot, int size);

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
//
// The rules act on every plane of a picture alike: its colours, its mask and,
// when it has one, its alpha (masked_picture.h). At 16, and wherever block
// means reduce a picture with an alpha of its own, a block's alpha is the
// rounded mean of its pixels' alpha, and its colour the rounded mean of its
// pixels' colours each weighted by its alpha (pixels of alpha 0 add nothing;
// a block of alpha 0 alone is black); the mask is White where the alpha is
// below 128. With alpha 0 and 255 alone the mask and the opaque colours are
// those of the rule above (a block with two of four opaque pixels has alpha
// 128, one with one 64), and the alpha keeps what the mask cuts.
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
// The same for a picture with its alpha, by the alpha rule above when it has
// one of its own (transparent blocks' colour `background` when they have no
// pixel above alpha 0).
MaskedPicture blockMeans(const MaskedPicture& picture, int side, Colour background);

// blockMeans of a picture whose transparent pixels are TransparentColor,
// handed back the same way.
Bitmap keyedBlockMeans(const Bitmap& picture, int side);

// The 32 x 32 design of a picture of any size (TransparentColor where
// transparent), the one rule wherever a file holds no 32 x 32 image (an .ani
// frame, a theme's cursor, a program's icon for Extract): the picture itself
// at 32 x 32, otherwise keyedBlockMeans to 32 x 32, so a 48 x 48 cursor is
// scaled whole, not cropped.
Bitmap designOfPicture(const Bitmap& picture);
// The same rule for a picture with its own transparency, which it keeps: its
// alpha, and its opaque pixels of every colour (TransparentColor included).
MaskedPicture designOfImage(const MaskedPicture& picture);
// A hot spot of a width x height picture in its design's pixels:
// (floor(x 32 / width), floor(y 32 / height)).
HotSpot designHotSpot(HotSpot hotSpot, int width, int height);

// The design at `size` pixels (SmallestSetSize to LargestSetSize).
MaskedPicture scaledDesign(const Bitmap& design, int size);
// The same for a 32 x 32 picture with its own transparency (designOfImage),
// every plane scaled alike; scaledDesign is this of maskedDesign(design).
MaskedPicture scaledPicture(const MaskedPicture& design, int size);
// The design's hot spot at `size` pixels.
HotSpot scaledHotSpot(HotSpot hotSpot, int size);

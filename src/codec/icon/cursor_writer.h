// The standard cursor, written when the user has set a hot spot: resource
// type 2, the hot spot in the directory entry (planes = x, bit count = y),
// and the image in the plain 24-bit layout of the second pass (no colour
// table), 3262 bytes in all. Readers that ignore the colours-used count read
// this layout right, where they misread the one-entry table of the first pass.
//
// A cursor without a hot spot keeps the first pass's type-1 layout
// (icon_writer.h), byte for byte.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_format.h"
#include "surface/bitmap.h"

// The cursor file for a 32 x 32 picture (pixels of exactly TransparentColor
// transparent; pixels it lacks are opaque black, as in the first pass). The
// hot spot must lie inside 32 x 32.
Bytes standardCursorBytes(const Bitmap& image, HotSpot hotSpot);

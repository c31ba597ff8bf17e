// PNG through libspng, for the large images of icon and cursor sets: 8-bit
// RGBA, no chunks beyond IHDR, IDAT and IEND, and compressed hard (zlib level
// 9, rows filtered by libspng's adaptive choice and again by the choice of
// "sub" and "up" alone, the smaller kept), since a set's 256 x 256 image is
// most of its file.
#pragma once

#include "codec/picture/masked_picture.h"
#include "files/bytes.h"

// Opaque pixels keep their colour at alpha 255; transparent ones are 0, 0, 0, 0.
Bytes encodePng(const MaskedPicture& picture);

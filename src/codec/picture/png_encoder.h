// PNG for the large images of icon and cursor sets: 8-bit RGBA, no chunks
// beyond IHDR, IDAT and IEND. Each row takes the filter whose bytes sum
// smallest (the usual guess at what deflate packs best), and the rows are
// compressed once, at zlib level 9: at a set's sizes (256 x 256 at most)
// level 9 costs hardly more than the default level and packs a design's
// enlargement tighter.
#pragma once

#include "codec/picture/masked_picture.h"
#include "files/bytes.h"

// A picture with an alpha of its own (masked_picture.h) is written as it is:
// every pixel its colour and its alpha. Without one, opaque pixels keep their
// colour at alpha 255 and transparent ones are 0, 0, 0, 0.
Bytes encodePng(const MaskedPicture& picture);

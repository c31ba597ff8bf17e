// The 32 x 32 design at a size that is not 16 or a multiple of 32, made by
// choosing, for every output column, one design column and, for every output
// row, one design row, so that 1-pixel lines survive.
//
// Above 32: output column i shows design column floor((i + 0.5) 32 / n), the
// nearest by pixel centres, so every design column appears once or twice and
// none is dropped.
//
// Below 32, in two sentences: each output column shows one of the design
// columns it covers or the one just beyond either side, in order, none twice
// and no more left out in a row than it covers, chosen so that the pixels of
// the columns left out lose least (a left-out pixel that differs from both
// kept neighbours beside it counts 2 where those two agree, being a 1-pixel
// line or an odd colour out, and 1 where they differ, being an outline
// between fill and background, unless its colour lies between theirs, a step
// of a gradient), the nearest by pixel centres on a tie. Rows are chosen the same way
// up and down counting only the kept columns, then columns again counting only the kept rows and
// rows once more, so that a column left out of a diagonal line meets a row left out of it and the
// line stays 8-connected.
//
// A cursor's hot spot row and column are always kept. Two pixels agree when
// both are transparent (whatever their colours) or both opaque and of one
// colour; pixels beyond the picture are transparent.
//
// Every plane of a picture (its colours, its mask, an alpha plane) is read
// through the same maps, so the planes stay in register.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/picture/masked_picture.h"
#include "surface/bitmap.h"

#include <optional>
#include <span>
#include <vector>

// The design row and column each output pixel shows: pixel (i, j) of the
// output is pixel (columns[i], rows[j]) of the design. Both ascend.
struct LineMaps {
    std::vector<int> columns;
    std::vector<int> rows;
};

// The maps for `design` (DesignSide a side) at `size` pixels (1 to 256),
// keeping the row and column of `keep`.
LineMaps lineKeepingMaps(const MaskedPicture& design, int size, std::optional<HotSpot> keep = {});

// The plane read through the maps: columns.size() x rows.size() pixels.
Bitmap mappedPlane(const Bitmap& plane, const LineMaps& maps);

// The output index that shows design index `source` (of a row or a column),
// or, where that line was left out, the one whose line is nearest to it, the
// one it fell into on a tie. Several showing it: the first.
int mappedIndex(std::span<const int> map, int source);

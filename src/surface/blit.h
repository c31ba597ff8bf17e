// Block transfers between bitmaps with the three raster operations the editor
// uses. Colours combine bitwise on their 0x00BBGGRR values, so a white mask
// keeps a pixel under AND and a black sprite pixel keeps it under OR.
#pragma once

#include "surface/bitmap.h"

enum class RasterOp { SrcCopy, SrcAnd, SrcPaint };

// Copies a w x h block from (sx, sy) of src to (dx, dy) of dst; pixels outside
// either bitmap are skipped.
void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op);

// Stretches the sw x sh block at (sx, sy) of src onto the dw x dh block at
// (dx, dy) of dst, nearest pixel. A negative dw or dh (or sw, sh) mirrors that
// axis: the block then extends to the left of (or above) its origin, exclusive
// of it, as the platform's StretchBlt does.
void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh, RasterOp op);

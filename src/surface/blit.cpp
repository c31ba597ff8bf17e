#include "surface/blit.h"

#include <cstdlib>
#include <vector>

namespace {

Colour combine(Colour dst, Colour src, RasterOp op) {
    switch (op) {
    case RasterOp::SrcCopy:
        return src;
    case RasterOp::SrcAnd:
        return dst & src;
    case RasterOp::SrcPaint:
        return dst | src;
    }
    return src;
}

// A signed extent covers [origin, origin + extent) when positive and
// [origin + extent, origin) when negative; returns the first covered index and
// the step along which source indices advance.
struct Span {
    int first;
    int count;
    bool mirrored;
};

Span span(int origin, int extent) {
    if (extent >= 0)
        return {origin, extent, false};
    return {origin + extent, -extent, true};
}

} // namespace

void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (!src.contains(sx + i, sy + j) || !dst.contains(dx + i, dy + j))
                continue;
            Colour& d = dst.at(dx + i, dy + j);
            d = combine(d, src.at(sx + i, sy + j), op);
        }
    }
}

void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh, RasterOp op) {
    const Span dX = span(dx, dw), dY = span(dy, dh);
    const Span sX = span(sx, sw), sY = span(sy, sh);
    if (dX.count == 0 || dY.count == 0 || sX.count == 0 || sY.count == 0)
        return;
    const bool flipX = dX.mirrored != sX.mirrored;
    const bool flipY = dY.mirrored != sY.mirrored;
    // Each destination column's source column, worked out once for all the
    // rows (a division each); columns outside either bitmap are left out.
    struct Column {
        int target, source;
    };
    std::vector<Column> columns;
    columns.reserve(static_cast<std::size_t>(dX.count));
    for (int i = 0; i < dX.count; ++i) {
        const int tx = dX.first + i;
        if (tx < 0 || tx >= dst.width())
            continue;
        const int ii = flipX ? dX.count - 1 - i : i;
        const int srcX =
            sX.first + static_cast<int>(static_cast<long long>(ii) * sX.count / dX.count);
        if (srcX >= 0 && srcX < src.width())
            columns.push_back({tx, srcX});
    }
    for (int j = 0; j < dY.count; ++j) {
        const int ty = dY.first + j;
        if (ty < 0 || ty >= dst.height())
            continue;
        const int jj = flipY ? dY.count - 1 - j : j;
        const int srcY =
            sY.first + static_cast<int>(static_cast<long long>(jj) * sY.count / dY.count);
        if (srcY < 0 || srcY >= src.height())
            continue;
        for (const Column& c : columns) {
            Colour& d = dst.at(c.target, ty);
            d = combine(d, src.at(c.source, srcY), op);
        }
    }
}

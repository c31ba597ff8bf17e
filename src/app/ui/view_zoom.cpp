#include "app/ui/view_zoom.h"

#include <algorithm>

namespace zoom {

int stepIn(int cellPx) {
    for (const int s : Steps)
        if (s > cellPx)
            return s;
    return Largest;
}

int stepOut(int cellPx) {
    int below = Smallest;
    for (const int s : Steps)
        if (s < cellPx)
            below = s;
    return below;
}

int extent(int side, const Look& look) {
    return side * look.cellPx + (look.grid ? 1 : 0);
}

int fitting(int side, int room, bool grid) {
    const int z = (room - (grid ? 1 : 0)) / std::max(side, 1);
    return std::clamp(z, Smallest, Largest);
}

namespace {

// Where screen pixel p lies within its cell: the cell, and the place in the
// cell's interior, or -1 on a grid line.
struct Place {
    int cell;
    int inner; // 0 .. interior width - 1, or -1 on a grid line
};

Place placeOf(int p, const Look& look) {
    const int z = look.cellPx;
    const int cell = p / z, offset = p % z;
    if (!look.grid)
        return {cell, offset};
    return {cell, offset == 0 ? -1 : offset - 1};
}

int interiorWidth(const Look& look) {
    return look.grid ? look.cellPx - 1 : look.cellPx;
}

} // namespace

int unitAt(int p, const Look& look) {
    const Place at = placeOf(p, look);
    if (at.inner < 0)
        return 10 * at.cell;
    // The 9 interior units spread over the cell's interior pixels.
    return 10 * at.cell + 1 + at.inner * 9 / interiorWidth(look);
}

QRect screenRect(const QRect& units, const Look& look) {
    if (units.isEmpty())
        return {};
    const int z = look.cellPx;
    const int first = units.left() / 10, last = units.right() / 10;
    const int top = units.top() / 10, bottom = units.bottom() / 10;
    return QRect(QPoint(first * z, top * z), QPoint((last + 1) * z, (bottom + 1) * z));
}

void render(QImage& target, QPoint at, const Bitmap& units, QPoint origin, int side,
            const Look& look) {
    const int end = extent(side, look);
    const int w = std::min(target.width(), end - at.x());
    const int h = std::min(target.height(), end - at.y());
    if (w <= 0 || h <= 0)
        return;
    // Each axis once: the unit of the bitmap a column or row shows (-1 when it
    // lies outside the bitmap), and its half of the cell's checkerboard (-1 on
    // a grid line, where nothing is transparent).
    struct Axis {
        std::vector<int> unit, check;
    };
    auto axis = [&](int from, int count, int originUnit, int limit) {
        Axis a{std::vector<int>(static_cast<std::size_t>(count)),
               std::vector<int>(static_cast<std::size_t>(count))};
        const int inner = interiorWidth(look);
        for (int i = 0; i < count; ++i) {
            const int p = from + i;
            const int u = unitAt(p, look) - originUnit;
            a.unit[static_cast<std::size_t>(i)] = u >= 0 && u < limit ? u : -1;
            const Place place = placeOf(p, look);
            a.check[static_cast<std::size_t>(i)] =
                place.inner < 0 || place.cell >= side ? -1 : place.inner * 2 / inner;
        }
        return a;
    };
    const Axis xs = axis(at.x(), w, origin.x(), units.width());
    const Axis ys = axis(at.y(), h, origin.y(), units.height());
    for (int y = 0; y < h; ++y) {
        const int uy = ys.unit[static_cast<std::size_t>(y)];
        if (uy < 0)
            continue;
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        const int cy = ys.check[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const int ux = xs.unit[static_cast<std::size_t>(x)];
            if (ux < 0)
                continue;
            Colour c = units.at(ux, uy);
            const int cx = xs.check[static_cast<std::size_t>(x)];
            if (look.checker && c == TransparentColor && cx >= 0 && cy >= 0)
                c = (cx + cy) % 2 == 0 ? CheckLight : CheckDark;
            line[x] = qRgb(redOf(c), greenOf(c), blueOf(c));
        }
    }
}

} // namespace zoom

#include "codec/scale/set_scaling.h"

#include <algorithm>

Bitmap keyedBlockMeans(const Bitmap& picture, int side) {
    const MaskedPicture masked = maskedPicture(picture);
    return blockMeans(masked.colours, masked.mask, side, TransparentColor).colours;
}

MaskedPicture blockMeans(const Bitmap& colours, const Bitmap& mask, int side, Colour background) {
    MaskedPicture out{Bitmap(side, side, background), Bitmap(side, side, White)};
    const int w = colours.width(), h = colours.height();
    if (w == 0 || h == 0)
        return out;
    for (int ty = 0; ty < side; ++ty) {
        const int y0 = ty * h / side;
        const int y1 = std::max(y0 + 1, (ty + 1) * h / side);
        for (int tx = 0; tx < side; ++tx) {
            const int x0 = tx * w / side;
            const int x1 = std::max(x0 + 1, (tx + 1) * w / side);
            int opaque = 0, total = 0, r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    ++total;
                    if (mask.at(x, y) == White)
                        continue;
                    const Colour c = colours.at(x, y);
                    ++opaque;
                    r += redOf(c);
                    g += greenOf(c);
                    b += blueOf(c);
                }
            if (2 * opaque < total)
                continue;
            out.colours.at(tx, ty) = RGB((r + opaque / 2) / opaque, (g + opaque / 2) / opaque,
                                         (b + opaque / 2) / opaque);
            out.mask.at(tx, ty) = Black;
        }
    }
    return out;
}

MaskedPicture scaledDesign(const Bitmap& design, int size) {
    const MaskedPicture source = maskedDesign(design);
    if (size == DesignSide / 2)
        return blockMeans(source.colours, source.mask, size, Black);
    MaskedPicture out{Bitmap(size, size, Black), Bitmap(size, size, White)};
    // For a multiple of 32 the centre rule gives i / k: the exact enlargement.
    auto from = [size](int i) { return (2 * i + 1) * DesignSide / (2 * size); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            out.colours.at(x, y) = source.colours.at(from(x), from(y));
            out.mask.at(x, y) = source.mask.at(from(x), from(y));
        }
    return out;
}

HotSpot scaledHotSpot(HotSpot hotSpot, int size) {
    return {hotSpot.x * size / DesignSide, hotSpot.y * size / DesignSide};
}

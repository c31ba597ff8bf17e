#include "codec/scale/set_scaling.h"

#include "codec/scale/line_keeping.h"

#include <algorithm>

Bitmap keyedBlockMeans(const Bitmap& picture, int side) {
    const MaskedPicture masked = maskedPicture(picture);
    return blockMeans(masked.colours, masked.mask, side, TransparentColor).colours;
}

Bitmap designOfPicture(const Bitmap& picture) {
    if (picture.width() == DesignSide && picture.height() == DesignSide)
        return picture;
    return keyedBlockMeans(picture, DesignSide);
}

HotSpot designHotSpot(HotSpot hotSpot, int width, int height) {
    return {hotSpot.x * DesignSide / width, hotSpot.y * DesignSide / height};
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

MaskedPicture scaledDesign(const Bitmap& design, int size, std::optional<HotSpot> hotSpot) {
    const MaskedPicture source = maskedDesign(design);
    if (size == DesignSide / 2)
        return blockMeans(source.colours, source.mask, size, Black);
    // At a multiple of 32 the maps repeat each line k times: the exact
    // enlargement.
    const LineMaps maps = lineKeepingMaps(source, size, hotSpot);
    return {mappedPlane(source.colours, maps), mappedPlane(source.mask, maps)};
}

HotSpot scaledHotSpot(const Bitmap& design, HotSpot hotSpot, int size) {
    if (size == DesignSide / 2)
        return proportionalHotSpot(hotSpot, size);
    const LineMaps maps = lineKeepingMaps(maskedDesign(design), size, hotSpot);
    return {mappedIndex(maps.columns, hotSpot.x), mappedIndex(maps.rows, hotSpot.y)};
}

HotSpot proportionalHotSpot(HotSpot hotSpot, int size) {
    return {hotSpot.x * size / DesignSide, hotSpot.y * size / DesignSide};
}

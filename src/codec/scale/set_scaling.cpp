#include "codec/scale/set_scaling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The pixels [begin, end) along an axis of `length` that block t of `side`
// covers: t length / side up to (t + 1) length / side, at least one.
struct Block {
    int begin, end;
};
Block blockOf(int t, int length, int side) {
    const int begin = t * length / side;
    return {begin, std::max(begin + 1, (t + 1) * length / side)};
}

// The alpha as a plane of its own, a value a pixel, so that a rule that
// picks pixels of a plane picks the same ones of it.
Bitmap alphaPlane(const MaskedPicture& p) {
    Bitmap plane(p.colours.width(), p.colours.height());
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x)
            plane.at(x, y) = alphaAt(p, x, y);
    return plane;
}

std::vector<std::uint8_t> alphaOfPlane(const Bitmap& plane) {
    std::vector<std::uint8_t> alpha(plane.pixels().size());
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<std::uint8_t>(plane.pixels()[i]);
    return alpha;
}

// The plane at `size` by pixel centres: pixel i takes design pixel
// floor((i + 0.5) * 32 / size); for a multiple of 32 that is i / k, the
// exact enlargement.
Bitmap nearestPixels(const Bitmap& plane, int size) {
    auto from = [size](int i) { return (2 * i + 1) * DesignSide / (2 * size); };
    Bitmap out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.at(x, y) = plane.at(from(x), from(y));
    return out;
}

} // namespace

Bitmap keyedBlockMeans(const Bitmap& picture, int side) {
    const MaskedPicture masked = maskedPicture(picture);
    return blockMeans(masked.colours, masked.mask, side, TransparentColor).colours;
}

Bitmap designOfPicture(const Bitmap& picture) {
    if (picture.width() == DesignSide && picture.height() == DesignSide)
        return picture;
    return keyedBlockMeans(picture, DesignSide);
}

MaskedPicture designOfImage(const MaskedPicture& picture) {
    if (picture.colours.width() == DesignSide && picture.colours.height() == DesignSide)
        return picture;
    return blockMeans(picture, DesignSide, Black);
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
        const Block rows = blockOf(ty, h, side);
        for (int tx = 0; tx < side; ++tx) {
            const Block columns = blockOf(tx, w, side);
            int opaque = 0, total = 0, r = 0, g = 0, b = 0;
            for (int y = rows.begin; y < rows.end; ++y)
                for (int x = columns.begin; x < columns.end; ++x) {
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

MaskedPicture blockMeans(const MaskedPicture& picture, int side, Colour background) {
    if (picture.alpha.empty())
        return blockMeans(picture.colours, picture.mask, side, background);
    Bitmap colours(side, side, background);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(side) * side, 0);
    const int w = picture.colours.width(), h = picture.colours.height();
    if (w == 0 || h == 0)
        return pictureWithAlpha(std::move(colours), std::move(alpha));
    for (int ty = 0; ty < side; ++ty) {
        const Block rows = blockOf(ty, h, side);
        for (int tx = 0; tx < side; ++tx) {
            const Block columns = blockOf(tx, w, side);
            // Sums of alpha and of each colour times its alpha: a pixel adds
            // its colour as much as it shows.
            std::int64_t total = 0, a = 0, r = 0, g = 0, b = 0;
            for (int y = rows.begin; y < rows.end; ++y)
                for (int x = columns.begin; x < columns.end; ++x) {
                    const int pa = alphaAt(picture, x, y);
                    const Colour c = picture.colours.at(x, y);
                    ++total;
                    a += pa;
                    r += redOf(c) * pa;
                    g += greenOf(c) * pa;
                    b += blueOf(c) * pa;
                }
            alpha[static_cast<std::size_t>(ty) * side + tx] =
                static_cast<std::uint8_t>((a + total / 2) / total);
            auto mean = [a](std::int64_t sum) { return static_cast<int>((sum + a / 2) / a); };
            if (a > 0)
                colours.at(tx, ty) = RGB(mean(r), mean(g), mean(b));
        }
    }
    return pictureWithAlpha(std::move(colours), std::move(alpha));
}

MaskedPicture scaledPicture(const MaskedPicture& design, int size) {
    if (size == DesignSide / 2)
        return blockMeans(design, size, Black);
    // Every plane takes the same design pixels.
    MaskedPicture out{nearestPixels(design.colours, size), nearestPixels(design.mask, size)};
    if (!design.alpha.empty())
        out.alpha = alphaOfPlane(nearestPixels(alphaPlane(design), size));
    return out;
}

MaskedPicture scaledDesign(const Bitmap& design, int size) {
    return scaledPicture(maskedDesign(design), size);
}

HotSpot scaledHotSpot(HotSpot hotSpot, int size) {
    return {hotSpot.x * size / DesignSide, hotSpot.y * size / DesignSide};
}

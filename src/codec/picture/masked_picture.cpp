/*
 * Moves a picture's transparency between its two forms, a mask Bitmap and a vector of alpha bytes,
 * and builds masked pictures from bitmaps that mark transparent pixels with TransparentColor. An
 * empty alpha sends the readers to the mask for 0 or 255. A non-empty one must hold a value for
 * every pixel, since alphaAt and hasSoftAlpha index it unchecked; pictureWithAlpha sees to that by
 * padding.
 */
#include "codec/picture/masked_picture.h"

namespace {

std::size_t indexOf(const Bitmap& b, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width()) +
           static_cast<std::size_t>(x);
}

} // namespace

std::uint8_t alphaAt(const MaskedPicture& p, int x, int y) {
    if (!p.alpha.empty())
        return p.alpha[indexOf(p.colours, x, y)];
    return p.transparent(x, y) ? 0 : 255;
}

bool hasSoftAlpha(const MaskedPicture& p) {
    if (p.alpha.empty())
        return false;
    for (int y = 0; y < p.colours.height(); ++y)
        for (int x = 0; x < p.colours.width(); ++x) {
            const std::uint8_t a = p.alpha[indexOf(p.colours, x, y)];
            // An alpha of 200 on an opaque pixel differs from 255, so one such pixel settles the
            // answer.
            if (a != (p.transparent(x, y) ? 0 : 255))
                return true;
        }
    return false;
}

Bitmap maskOfAlpha(const std::vector<std::uint8_t>& alpha, int width, int height) {
    Bitmap mask(width, height, Black);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = indexOf(mask, x, y);
            // 127 gives White, 128 stays Black. A pixel past the end of a short vector stays Black
            // too, matching the 255 that pictureWithAlpha pads with.
            if (i < alpha.size() && alpha[i] < 128)
                mask.at(x, y) = White;
        }
    return mask;
}

MaskedPicture pictureWithAlpha(Bitmap colours, std::vector<std::uint8_t> alpha) {
    const int w = colours.width(), h = colours.height();
    // Cuts surplus values as well as padding, so there is exactly one value a pixel.
    alpha.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
    Bitmap mask = maskOfAlpha(alpha, w, h);
    return {std::move(colours), std::move(mask), std::move(alpha)};
}

std::vector<std::uint8_t> alphaOf(const MaskedPicture& p) {
    if (!p.alpha.empty())
        return p.alpha;
    std::vector<std::uint8_t> out(p.colours.pixels().size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = p.mask.pixels()[i] == White ? 0 : 255;
    return out;
}

MaskedPicture maskedDesign(const Bitmap& design) {
    MaskedPicture out{
        Bitmap(DesignSide, DesignSide, Black), Bitmap(DesignSide, DesignSide, White), {}};
    for (int y = 0; y < DesignSide; ++y)
        for (int x = 0; x < DesignSide; ++x) {
            // The picture starts wholly transparent, so a skipped pixel needs no write; contains()
            // goes first to keep at() within a smaller design.
            if (!design.contains(x, y) || design.at(x, y) == TransparentColor)
                continue;
            out.colours.at(x, y) = design.at(x, y);
            out.mask.at(x, y) = Black;
        }
    return out;
}

MaskedPicture maskedPicture(const Bitmap& picture) {
    MaskedPicture out{picture, Bitmap(picture.width(), picture.height(), Black), {}};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y) == TransparentColor) {
                out.colours.at(x, y) = Black;
                out.mask.at(x, y) = White;
            }
    return out;
}

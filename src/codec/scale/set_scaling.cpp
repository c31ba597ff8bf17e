#include "codec/scale/set_scaling.h"

#include <algorithm>
#include <charconv>

MaskedPicture maskedDesign(const Bitmap& design) {
    MaskedPicture out{Bitmap(DesignSide, DesignSide, Black), Bitmap(DesignSide, DesignSide, White)};
    for (int y = 0; y < DesignSide; ++y)
        for (int x = 0; x < DesignSide; ++x) {
            if (!design.contains(x, y) || design.at(x, y) == TransparentColor)
                continue;
            out.colours.at(x, y) = design.at(x, y);
            out.mask.at(x, y) = Black;
        }
    return out;
}

MaskedPicture maskedPicture(const Bitmap& picture) {
    MaskedPicture out{picture, Bitmap(picture.width(), picture.height(), Black)};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y) == TransparentColor) {
                out.colours.at(x, y) = Black;
                out.mask.at(x, y) = White;
            }
    return out;
}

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

bool exactSetSize(int size) {
    return size == DesignSide / 2 ||
           (size % DesignSide == 0 && size >= DesignSide && size <= LargestSetSize);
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

std::optional<std::vector<int>> parseSetSizes(std::string_view text, std::string& fault) {
    std::vector<int> sizes;
    if (text.empty()) {
        fault = "the list of sizes is empty";
        return std::nullopt;
    }
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        int size = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), size);
        const bool digits = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (part.empty()) {
            fault = "an empty size in the list";
            return std::nullopt;
        }
        if (!digits || ec != std::errc() || end != part.data() + part.size() ||
            size < SmallestSetSize || size > LargestSetSize) {
            fault = "size '" + std::string(part) + "' is not a number from 1 to 256";
            return std::nullopt;
        }
        if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) {
            fault = "size " + std::to_string(size) + " is given twice";
            return std::nullopt;
        }
        sizes.push_back(size);
        if (comma == text.size())
            return sizes;
        start = comma + 1;
    }
}

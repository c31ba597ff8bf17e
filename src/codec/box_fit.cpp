/*
 * Scales a picture of any shape into square pictures by averaging areas. The constructor centres
 * the picture in a square as wide as its longer side and works out how much each source pixel
 * shares with the output pixels of every size. addPixels then adds rows, whole or in parts, to
 * running sums weighted by alpha, and pictures divides those sums into colours and a mask.
 * fitBitmap takes a whole Bitmap along that path.
 */
#include "codec/box_fit.h"

#include <algorithm>

namespace {

// Along one axis of an L-pixel side fitted to n: source pixel p covers
// [p n, (p + 1) n) and output pixel i covers [i L, (i + 1) L), both in units
// of 1 / n source pixels, so every overlap is a whole number.
void spansOf(int side, int size, std::vector<std::uint32_t>& first,
             std::vector<std::uint32_t>& outs, std::vector<std::uint32_t>& weights) {
    const std::int64_t L = side, n = size;
    // One entry more than there are pixels, so that the spans of p run from first[p] up to first[p
    // + 1] for the last pixel too.
    first.assign(static_cast<std::size_t>(side) + 1, 0);
    for (std::int64_t p = 0; p < L; ++p) {
        first[static_cast<std::size_t>(p)] = static_cast<std::uint32_t>(outs.size());
        const std::int64_t begin = p * n, end = (p + 1) * n;
        // With side 3 and size 2, source pixel 1 covers [2, 4) and output pixels 0 and 1 cover [0,
        // 3) and [3, 6), so it gives weight 1 to each. The weights of one source pixel add up to
        // n.
        for (std::int64_t i = begin / L; i < n && i * L < end; ++i) {
            const std::int64_t overlap = std::min(end, (i + 1) * L) - std::max(begin, i * L);
            if (overlap <= 0)
                continue;
            outs.push_back(static_cast<std::uint32_t>(i));
            weights.push_back(static_cast<std::uint32_t>(overlap));
        }
    }
    first[static_cast<std::size_t>(side)] = static_cast<std::uint32_t>(outs.size());
}

} // namespace

// An odd difference leaves the larger margin below or to the right: a 5 x 2 picture has side 5 and
// offsetY_ 1, so one empty row above it and two below.
BoxFit::BoxFit(int width, int height, std::span<const int> sizes)
    : width_(width), height_(height), side_(std::max(width, height)), offsetX_((side_ - width) / 2),
      offsetY_((side_ - height) / 2) {
    squares_.reserve(sizes.size());
    for (const int size : sizes) {
        Square s;
        s.size = size;
        std::vector<std::uint32_t> outs, weights;
        spansOf(side_, size, s.first, outs, weights);
        s.spans.reserve(outs.size());
        for (std::size_t k = 0; k < outs.size(); ++k)
            s.spans.push_back({outs[k], weights[k]});
        // When the side does not grow, a source pixel is no wider than an output pixel and touches
        // two at most. A fixed pair then replaces the span list, with second weight 0 when it
        // touches one.
        if (side_ >= size)
            for (std::size_t p = 0; p < static_cast<std::size_t>(side_); ++p) {
                const std::uint32_t k = s.first[p], count = s.first[p + 1] - k;
                s.pairs.push_back({outs[k], weights[k], count > 1 ? weights[k + 1] : 0});
            }
        s.sums.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
        squares_.push_back(std::move(s));
    }
    premultiplied_.resize(static_cast<std::size_t>(width) * 4);
}

// rgba points at the row's pixel 0 whatever x0 is: x0 = 4 with dx = 8 reads pixels 4, 12, 20 and
// so on. Rows may come in any order, but each pixel must be added once, because the sums only
// grow. x0 must not be negative.
void BoxFit::addPixels(int y, const std::uint8_t* rgba, int x0, int dx) {
    if (y < 0 || y >= height_ || dx < 1)
        return;
    // Premultiplied by alpha without dividing by 255, so nothing is rounded
    // before the last division.
    bool any = false;
    // Refreshes just the columns of this call. The loops below step by the same x0 and dx, so
    // values left in the other columns by earlier calls are not read.
    for (int x = x0; x < width_; x += dx) {
        const std::uint8_t* px = rgba + static_cast<std::size_t>(x) * 4;
        std::uint32_t* pm = premultiplied_.data() + static_cast<std::size_t>(x) * 4;
        const std::uint32_t a = px[3];
        pm[0] = px[0] * a;
        pm[1] = px[1] * a;
        pm[2] = px[2] * a;
        pm[3] = a;
        any = any || a != 0;
    }
    if (!any)
        return; // transparent pixels add nothing
    const std::size_t py = static_cast<std::size_t>(y + offsetY_);
    for (Square& s : squares_) {
        const auto n = static_cast<std::size_t>(s.size);
        // A row's sum for one output pixel is at most L x 65025 < 2^32.
        // One spare pixel, for the second of a pair at the last output pixel.
        across_.assign(n * 4 + 4, 0);
        if (!s.pairs.empty()) {
            for (int x = x0; x < width_; x += dx) {
                const std::uint32_t* pm = premultiplied_.data() + static_cast<std::size_t>(x) * 4;
                const Square::Pair pr = s.pairs[static_cast<std::size_t>(x + offsetX_)];
                std::uint32_t* o = across_.data() + pr.out * 4;
                for (int c = 0; c < 4; ++c) {
                    o[c] += pr.weight * pm[c];
                    o[c + 4] += pr.nextWeight * pm[c];
                }
            }
        } else
            for (int x = x0; x < width_; x += dx) {
                const std::uint32_t* pm = premultiplied_.data() + static_cast<std::size_t>(x) * 4;
                if (pm[3] == 0)
                    continue;
                const std::size_t p = static_cast<std::size_t>(x + offsetX_);
                // When enlarging, one source pixel can reach many output pixels: from side 2 to
                // size 8, pixel 0 covers [0, 8) and gives weight 2 to each of outputs 0 to 3.
                for (std::uint32_t k = s.first[p]; k < s.first[p + 1]; ++k) {
                    const Span sp = s.spans[k];
                    std::uint32_t* o = across_.data() + sp.out * 4;
                    o[0] += sp.weight * pm[0];
                    o[1] += sp.weight * pm[1];
                    o[2] += sp.weight * pm[2];
                    o[3] += sp.weight * pm[3];
                }
            }
        // The finished row is spread down the output rows with the same spans, now looked up by
        // py. The sums need 64 bits: one can reach L x L x 65025, which passes 2^32 from L = 258.
        for (std::uint32_t k = s.first[py]; k < s.first[py + 1]; ++k) {
            const Span sp = s.spans[k];
            std::uint64_t* row = s.sums.data() + sp.out * n * 4;
            for (std::size_t c = 0; c < n * 4; ++c)
                row[c] += static_cast<std::uint64_t>(sp.weight) * across_[c];
        }
    }
}

std::vector<MaskedPicture> BoxFit::pictures() const {
    std::vector<MaskedPicture> out;
    out.reserve(squares_.size());
    // Every output pixel covers L x L in units squared.
    const std::uint64_t area =
        static_cast<std::uint64_t>(side_) * static_cast<std::uint64_t>(side_);
    for (const Square& s : squares_) {
        MaskedPicture p{Bitmap(s.size, s.size, Black), Bitmap(s.size, s.size, White)};
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x) {
                const std::uint64_t* v =
                    s.sums.data() + (static_cast<std::size_t>(y) * s.size + x) * 4;
                // The mean alpha, rounded to nearest, with the margins counting as transparent.
                // Side 2 to size 1 with two opaque pixels of four gives (510 + 2) / 4 = 128, which
                // is just kept.
                const std::uint64_t alpha = (v[3] + area / 2) / area;
                // A skipped pixel keeps the Black colour and White mask it was built with. The
                // test also means v[3] is not 0 in the divisions below.
                if (alpha < 128)
                    continue;
                // Dividing by the alpha sum instead of the area undoes the premultiplying: three
                // opaque red pixels and one transparent give 195075 / 765 = 255, not a darkened
                // red.
                auto mean = [&](int c) { return static_cast<int>((v[c] + v[3] / 2) / v[3]); };
                p.colours.at(x, y) = RGB(mean(0), mean(1), mean(2));
                p.mask.at(x, y) = Black;
            }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<MaskedPicture> fitBitmap(const Bitmap& picture, std::span<const int> sizes) {
    const int w = picture.width(), h = picture.height();
    // A picture without pixels gives fully masked squares here, as a side of 0 would make pictures
    // divide by an area of 0.
    if (w == 0 || h == 0) {
        std::vector<MaskedPicture> empty;
        for (const int size : sizes)
            empty.push_back({Bitmap(size, size, Black), Bitmap(size, size, White)});
        return empty;
    }
    BoxFit fit(w, h, sizes);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Colour c = picture.at(x, y);
            std::uint8_t* px = row.data() + static_cast<std::size_t>(x) * 4;
            // The transparent colour gets alpha 0, so its own grey is multiplied away and does not
            // tint the edges of the shape.
            const bool clear = c == TransparentColor;
            px[0] = static_cast<std::uint8_t>(redOf(c));
            px[1] = static_cast<std::uint8_t>(greenOf(c));
            px[2] = static_cast<std::uint8_t>(blueOf(c));
            px[3] = clear ? 0 : 255;
        }
        fit.addPixels(y, row.data());
    }
    return fit.pictures();
}

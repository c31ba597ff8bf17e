#include "codec/scale/box_fit.h"

#include <algorithm>

namespace {

// Along one axis of an L-pixel side fitted to n: source pixel p covers
// [p n, (p + 1) n) and output pixel i covers [i L, (i + 1) L), both in units
// of 1 / n source pixels, so every overlap is a whole number.
void spansOf(int side, int size, std::vector<std::uint32_t>& first,
             std::vector<std::uint32_t>& outs, std::vector<std::uint32_t>& weights) {
    const std::int64_t L = side, n = size;
    first.assign(static_cast<std::size_t>(side) + 1, 0);
    for (std::int64_t p = 0; p < L; ++p) {
        first[static_cast<std::size_t>(p)] = static_cast<std::uint32_t>(outs.size());
        const std::int64_t begin = p * n, end = (p + 1) * n;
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
        s.columns = coversOf(side_, size, offsetX_, width_);
        s.sums.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
        squares_.push_back(std::move(s));
    }
    runningSums_.resize((static_cast<std::size_t>(width) + 1) * 4);
}

// The output columns of an L-pixel side fitted to n, in the units of
// spansOf: column i covers [i L, (i + 1) L); source pixels wholly inside it
// weigh n, the one cut at either edge its overlap. Columns are then moved
// from the padded square to the picture's own `width` columns at `offset`.
std::vector<BoxFit::Cover> BoxFit::coversOf(int side, int size, int offset, int width) {
    const std::int64_t L = side, n = size, w = width;
    auto column = [&](std::int64_t p) { return std::clamp<std::int64_t>(p - offset, 0, w); };
    // A partly covered pixel outside the picture weighs nothing.
    auto edge = [&](std::int64_t p, std::int64_t weight, std::uint32_t& at, std::uint32_t& wt) {
        const std::int64_t x = p - offset;
        const bool inside = x >= 0 && x < w && weight > 0;
        at = static_cast<std::uint32_t>(inside ? x : 0);
        wt = static_cast<std::uint32_t>(inside ? weight : 0);
    };
    std::vector<Cover> out(static_cast<std::size_t>(size));
    for (std::int64_t i = 0; i < n; ++i) {
        Cover& c = out[static_cast<std::size_t>(i)];
        const std::int64_t begin = i * L, end = (i + 1) * L;
        const std::int64_t whole0 = (begin + n - 1) / n, whole1 = end / n;
        if (whole1 < whole0) {
            // Inside one source pixel (enlarging).
            c.begin = c.end = 0;
            edge(whole1, L, c.left, c.leftWeight);
            edge(0, 0, c.right, c.rightWeight);
            continue;
        }
        c.begin = static_cast<std::uint32_t>(column(whole0));
        c.end = static_cast<std::uint32_t>(column(whole1));
        edge(whole0 - 1, whole0 * n - begin, c.left, c.leftWeight);
        edge(whole1, end - whole1 * n, c.right, c.rightWeight);
    }
    return out;
}

void BoxFit::addPixels(int y, const std::uint8_t* rgba, int x0, int dx) {
    if (y < 0 || y >= height_ || dx < 1 || x0 < 0)
        return;
    // Premultiplied by alpha without dividing by 255, so nothing is rounded
    // before the last division. A whole row's sum per channel is at most
    // 16384 x 65025 < 2^32.
    const auto w = static_cast<std::size_t>(width_);
    std::uint32_t* sum = runningSums_.data();
    if (x0 == 0 && dx == 1) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* px = rgba + x * 4;
            const std::uint32_t a = px[3];
            sum[x * 4 + 4] = sum[x * 4] + px[0] * a;
            sum[x * 4 + 5] = sum[x * 4 + 1] + px[1] * a;
            sum[x * 4 + 6] = sum[x * 4 + 2] + px[2] * a;
            sum[x * 4 + 7] = sum[x * 4 + 3] + a;
        }
    } else {
        premultiplied_.assign(w * 4, 0);
        for (std::size_t x = static_cast<std::size_t>(x0); x < w;
             x += static_cast<std::size_t>(dx)) {
            const std::uint8_t* px = rgba + x * 4;
            const std::uint32_t a = px[3];
            premultiplied_[x * 4] = px[0] * a;
            premultiplied_[x * 4 + 1] = px[1] * a;
            premultiplied_[x * 4 + 2] = px[2] * a;
            premultiplied_[x * 4 + 3] = a;
        }
        for (std::size_t k = 0; k < w * 4; ++k)
            sum[k + 4] = sum[k] + premultiplied_[k];
    }
    if (sum[w * 4 + 3] == 0)
        return; // transparent pixels add nothing
    const std::size_t py = static_cast<std::size_t>(y + offsetY_);
    for (Square& s : squares_) {
        const auto n = static_cast<std::size_t>(s.size);
        // A row's sum for one output pixel is at most L x 65025 < 2^32.
        across_.resize(n * 4);
        const auto whole = static_cast<std::uint32_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Cover cv = s.columns[i];
            const std::uint32_t* b = sum + cv.begin * 4;
            const std::uint32_t* e = sum + cv.end * 4;
            const std::uint32_t* l = sum + cv.left * 4;
            const std::uint32_t* r = sum + cv.right * 4;
            std::uint32_t* o = across_.data() + i * 4;
            for (int c = 0; c < 4; ++c)
                o[c] = whole * (e[c] - b[c]) + cv.leftWeight * (l[c + 4] - l[c]) +
                       cv.rightWeight * (r[c + 4] - r[c]);
        }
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
        Bitmap colours(s.size, s.size, Black);
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(s.size) * s.size);
        bool soft = false;
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * s.size + x;
                const std::uint64_t* v = s.sums.data() + i * 4;
                const std::uint64_t a = (v[3] + area / 2) / area;
                alpha[i] = static_cast<std::uint8_t>(a);
                soft = soft || (a != 0 && a != 255);
                if (v[3] == 0)
                    continue;
                auto mean = [&](int c) { return static_cast<int>((v[c] + v[3] / 2) / v[3]); };
                colours.at(x, y) = RGB(mean(0), mean(1), mean(2));
            }
        MaskedPicture p = pictureWithAlpha(std::move(colours), std::move(alpha));
        if (!soft) {
            // All or nothing: the mask says it all, transparent pixels black.
            for (int y = 0; y < s.size; ++y)
                for (int x = 0; x < s.size; ++x)
                    if (p.transparent(x, y))
                        p.colours.at(x, y) = Black;
            p.alpha.clear();
        }
        out.push_back(std::move(p));
    }
    return out;
}

HotSpot fittedHotSpot(HotSpot spot, int width, int height, int size) {
    const std::int64_t side = std::max({width, height, 1});
    auto along = [&](int pos, int length) {
        const std::int64_t placed = pos + (side - length) / 2;
        return static_cast<int>(placed * size / side);
    };
    return {along(spot.x, width), along(spot.y, height)};
}

std::vector<MaskedPicture> fitBitmap(const Bitmap& picture, std::span<const int> sizes) {
    return fitMasked(maskedPicture(picture), sizes);
}

std::vector<MaskedPicture> fitMasked(const MaskedPicture& picture, std::span<const int> sizes) {
    const int w = picture.colours.width(), h = picture.colours.height();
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
            const Colour c = picture.colours.at(x, y);
            std::uint8_t* px = row.data() + static_cast<std::size_t>(x) * 4;
            px[0] = static_cast<std::uint8_t>(redOf(c));
            px[1] = static_cast<std::uint8_t>(greenOf(c));
            px[2] = static_cast<std::uint8_t>(blueOf(c));
            px[3] = alphaAt(picture, x, y);
        }
        fit.addPixels(y, row.data());
    }
    return fit.pictures();
}

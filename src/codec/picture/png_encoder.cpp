#include "codec/picture/png_encoder.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

struct CtxFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

std::vector<std::uint8_t> rgbaRows(const MaskedPicture& picture) {
    const int w = picture.colours.width(), h = picture.colours.height();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::size_t at = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, at += 4) {
            if (picture.transparent(x, y))
                continue;
            const Colour c = picture.colours.at(x, y);
            rows[at] = static_cast<std::uint8_t>(redOf(c));
            rows[at + 1] = static_cast<std::uint8_t>(greenOf(c));
            rows[at + 2] = static_cast<std::uint8_t>(blueOf(c));
            rows[at + 3] = 255;
        }
    return rows;
}

Bytes encoded(const std::vector<std::uint8_t>& rows, int width, int height, int filters) {
    std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        throw std::bad_alloc();
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
    spng_set_option(ctx.get(), SPNG_IMG_MEM_LEVEL, 9);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, filters);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int r = spng_set_ihdr(ctx.get(), &ihdr);
    if (r == 0)
        r = spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG,
                              SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    void* png = r == 0 ? spng_get_png_buffer(ctx.get(), &length, &r) : nullptr;
    if (!png)
        // Only a picture outside PNG's bounds or no memory gets here, and the
        // set's sizes keep to 256 x 256.
        throw std::runtime_error(std::string("PNG encoding failed: ") + spng_strerror(r));
    const auto* bytes = static_cast<const std::uint8_t*>(png);
    Bytes out(bytes, bytes + length);
    std::free(png);
    return out;
}

} // namespace

Bytes encodePng(const MaskedPicture& picture) {
    const std::vector<std::uint8_t> rows = rgbaRows(picture);
    const int w = picture.colours.width(), h = picture.colours.height();
    // libspng's adaptive choice guesses each row's filter from its own sums;
    // an enlargement's repeated rows and runs pack far tighter when the
    // choice is only between "same as above" and "same as the left".
    Bytes best = encoded(rows, w, h, SPNG_FILTER_CHOICE_ALL);
    Bytes runs = encoded(rows, w, h, SPNG_FILTER_CHOICE_SUB | SPNG_FILTER_CHOICE_UP);
    return runs.size() < best.size() ? runs : best;
}

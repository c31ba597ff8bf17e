#include "codec/picture/png_decoder.h"

#include "codec/picture/picture_limits.h"

#include <spng.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// Ancillary chunks (text, profiles, ...) are few and small in pictures a user
// opens; image data streams through and is not held.
constexpr std::size_t ChunkLimit = 1u << 20;
constexpr std::size_t ChunkCacheLimit = 4u << 20;
// A picture no taller than the kept part and at most this many bytes decoded
// (a 32 x 32 icon's picture is 4 KiB) is decoded in one call, straight into
// its buffer; any other is read row by row, so memory stays bounded however
// wide or tall it is.
constexpr std::size_t WholeImageLimit = 64u << 10;

struct CtxFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

int readSource(spng_ctx*, void* user, void* dest, std::size_t length) {
    auto* in = static_cast<SourceCursor*>(user);
    const std::size_t got = in->take({static_cast<std::uint8_t*>(dest), length});
    return got == length ? 0 : SPNG_IO_EOF;
}

[[noreturn]] void spngFault(int r, const std::string& name) {
    if (r == SPNG_EUSER_WIDTH || r == SPNG_EUSER_HEIGHT || r == SPNG_EWIDTH || r == SPNG_EHEIGHT)
        refuseTooLarge();
    if (r == SPNG_EMEM)
        throw std::bad_alloc();
    decodeFault("the PNG data" + (name.empty() ? "" : " of " + name) +
                " is damaged or cut short (" + spng_strerror(r) + ")");
}

// The place of the next row libspng hands out; false once the image is read.
bool nextRow(spng_ctx* ctx, spng_row_info& info, const std::string& name) {
    const int r = spng_get_row_info(ctx, &info);
    if (r == SPNG_EOI)
        return false;
    if (r)
        spngFault(r, name);
    return true;
}

// The kept rows, `keptW` pixels each, read progressively: reading stops once
// the last kept row is whole.
std::vector<std::uint8_t> keptRows(spng_ctx* ctx, const spng_ihdr& ihdr, int keptW, int keptH,
                                   const std::string& name) {
    if (int r = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8,
                                  SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
        spngFault(r, name);
    const bool interlaced = ihdr.interlace_method != 0;
    const std::size_t keptBytes = static_cast<std::size_t>(keptW) * 4;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(ihdr.width) * 4);
    std::vector<std::uint8_t> kept(keptBytes * static_cast<std::size_t>(keptH));
    for (spng_row_info info{}; nextRow(ctx, info, name);) {
        const bool wanted = info.row_num < static_cast<std::uint32_t>(keptH);
        std::uint8_t* store = wanted ? kept.data() + keptBytes * info.row_num : nullptr;
        // An interlaced pass writes only its own pixels into the row; the
        // others must be what the earlier passes left.
        if (wanted && interlaced)
            std::copy(store, store + keptBytes, row.begin());
        const int r = spng_decode_row(ctx, row.data(), row.size());
        if (r && r != SPNG_EOI)
            spngFault(r, name);
        if (wanted)
            std::copy(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(keptBytes), store);
        const bool lastKept = info.row_num + 1 >= static_cast<std::uint32_t>(keptH);
        if (r == SPNG_EOI || (lastKept && (!interlaced || info.pass == 6)))
            break;
    }

    return kept;
}

// How rows come out of libspng. A non-interlaced 8-bit RGB picture's rows
// come as the file holds them and are expanded here, its colour key (tRNS)
// applied as libspng applies it: libspng's own expansion to RGBA goes a pixel
// at a time. Any other picture comes as libspng's RGBA, tRNS applied.
struct RowLayout {
    int format = SPNG_FMT_RGBA8;
    int flags = SPNG_DECODE_TRNS;
    std::size_t pixelBytes = 4;
    bool keyed = false;
    std::uint8_t key[3] = {};
};

RowLayout rowLayout(spng_ctx* ctx, const spng_ihdr& ihdr) {
    RowLayout layout;
    if (ihdr.color_type != SPNG_COLOR_TYPE_TRUECOLOR || ihdr.bit_depth != 8 ||
        ihdr.interlace_method != 0)
        return layout;
    layout.format = SPNG_FMT_PNG;
    layout.flags = 0;
    layout.pixelBytes = 3;
    spng_trns trns{};
    layout.keyed = spng_get_trns(ctx, &trns) == 0;
    // An 8-bit key keeps its low byte, as libspng reads it.
    layout.key[0] = static_cast<std::uint8_t>(trns.red);
    layout.key[1] = static_cast<std::uint8_t>(trns.green);
    layout.key[2] = static_cast<std::uint8_t>(trns.blue);
    return layout;
}

bool keyedOut(const RowLayout& layout, const std::uint8_t* px) {
    return layout.keyed && px[0] == layout.key[0] && px[1] == layout.key[1] &&
           px[2] == layout.key[2];
}

// A row of `width` pixels in `layout` as R, G, B, A.
void toRgba(const RowLayout& layout, const std::uint8_t* row, std::size_t width,
            std::uint8_t* rgba) {
    for (std::size_t x = 0; x < width; ++x, row += 3, rgba += 4) {
        rgba[0] = row[0];
        rgba[1] = row[1];
        rgba[2] = row[2];
        rgba[3] = keyedOut(layout, row) ? 0 : 255;
    }
}

using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

// A context reading from `in` with the bounds set, and the picture's header,
// its size already checked.
Ctx openPng(SourceCursor& in, spng_ihdr& ihdr, const std::string& name, SizeBound bound) {
    Ctx owner(spng_ctx_new(0));
    spng_ctx* ctx = owner.get();
    if (!ctx)
        throw std::bad_alloc();
    const auto side =
        static_cast<std::uint32_t>(bound == SizeBound::Whole ? MaxPictureSide : MaxStreamedSide);
    spng_set_image_limits(ctx, side, side);
    spng_set_chunk_limits(ctx, ChunkLimit, ChunkCacheLimit);
    if (int r = spng_set_png_stream(ctx, readSource, &in))
        spngFault(r, name);
    if (int r = spng_get_ihdr(ctx, &ihdr)) {
        if (r == SPNG_EUSER_WIDTH || r == SPNG_EUSER_HEIGHT)
            refuseTooLarge(bound);
        spngFault(r, name);
    }
    checkPictureSize(ihdr.width, ihdr.height, bound);
    return owner;
}

// Where each Adam7 pass starts across and how far apart its pixels lie.
constexpr int PassStart[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int PassStep[7] = {8, 8, 4, 4, 2, 2, 1};

} // namespace

void streamPng(const ByteSource& source, PictureRows& rows, const std::string& name) {
    SourceCursor in(source);
    spng_ihdr ihdr{};
    const Ctx owner = openPng(in, ihdr, name, SizeBound::Streamed);
    spng_ctx* ctx = owner.get();
    rows.begin(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    if (ihdr.width == 0 || ihdr.height == 0)
        return;
    const RowLayout layout = rowLayout(ctx, ihdr);
    if (int r = spng_decode_image(ctx, nullptr, 0, layout.format,
                                  layout.flags | SPNG_DECODE_PROGRESSIVE))
        spngFault(r, name);
    const bool interlaced = ihdr.interlace_method != 0;
    const bool expand = layout.format != SPNG_FMT_RGBA8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(ihdr.width) * 4);
    std::vector<std::uint8_t> raw(expand ? static_cast<std::size_t>(ihdr.width) * 3 : 0);
    for (spng_row_info info{}; nextRow(ctx, info, name);) {
        const int r = expand ? spng_decode_row(ctx, raw.data(), raw.size())
                             : spng_decode_row(ctx, row.data(), row.size());
        if (r && r != SPNG_EOI)
            spngFault(r, name);
        if (expand)
            toRgba(layout, raw.data(), ihdr.width, row.data());
        const int pass = interlaced ? std::clamp(info.pass, 0, 6) : 6;
        rows.pixels(static_cast<int>(info.row_num), row.data(), PassStart[pass], PassStep[pass]);
        if (r == SPNG_EOI)
            break;
    }
}

KeptPicture decodePng(const ByteSource& source, int keep, const std::string& name) {
    SourceCursor in(source);
    spng_ihdr ihdr{};
    const Ctx owner = openPng(in, ihdr, name, SizeBound::Whole);
    spng_ctx* ctx = owner.get();
    KeptPicture p = keptPicture(ihdr.width, ihdr.height, keep);
    p.alphaUsed = true;
    const int keptW = p.colours.width(), keptH = p.colours.height();
    if (keptW == 0 || keptH == 0)
        return p;
    p.alpha.resize(static_cast<std::size_t>(keptW) * static_cast<std::size_t>(keptH));

    const std::size_t keptBytes = static_cast<std::size_t>(keptW) * 4;
    std::size_t wholeBytes = 0;
    const bool whole = ihdr.height <= static_cast<std::uint32_t>(keptH) &&
                       spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &wholeBytes) == 0 &&
                       wholeBytes <= WholeImageLimit;
    // Rows read progressively are kept as RGBA.
    const RowLayout layout = whole ? rowLayout(ctx, ihdr) : RowLayout{};
    // Every pixel of a whole decode is written by one row or pass, so the
    // buffer is not cleared first.
    std::unique_ptr<std::uint8_t[]> image;
    std::vector<std::uint8_t> rows;
    const std::uint8_t* pixels = nullptr;
    std::size_t stride = keptBytes;
    if (whole) {
        if (layout.format != SPNG_FMT_RGBA8 &&
            spng_decoded_image_size(ctx, layout.format, &wholeBytes) != 0)
            spngFault(SPNG_EINTERNAL, name);
        image = std::make_unique_for_overwrite<std::uint8_t[]>(wholeBytes);
        if (int r = spng_decode_image(ctx, image.get(), wholeBytes, layout.format, layout.flags))
            spngFault(r, name);
        pixels = image.get();
        stride = static_cast<std::size_t>(ihdr.width) * layout.pixelBytes;
    } else {
        rows = keptRows(ctx, ihdr, keptW, keptH, name);
        pixels = rows.data();
    }

    // Row by row through plain pointers, every pixel and mask entry written
    // without a branch.
    for (int y = 0; y < keptH; ++y) {
        const std::uint8_t* px = pixels + stride * static_cast<std::size_t>(y);
        Colour* colours = &p.colours.at(0, y);
        Colour* mask = &p.mask.at(0, y);
        std::uint8_t* alpha = p.alpha.data() + static_cast<std::size_t>(y) * keptW;
        if (layout.pixelBytes == 3) {
            // The key as one value, held apart from `layout`, which the
            // stores below could otherwise be taken to change.
            const Colour key = layout.keyed ? RGB(layout.key[0], layout.key[1], layout.key[2]) : -1;
            for (int x = 0; x < keptW; ++x, px += 3) {
                const Colour c = RGB(px[0], px[1], px[2]);
                colours[x] = c;
                mask[x] = c == key ? White : Black;
                alpha[x] = c == key ? 0 : 255;
            }
            continue;
        }
        for (int x = 0; x < keptW; ++x, px += 4) {
            colours[x] = RGB(px[0], px[1], px[2]);
            mask[x] = px[3] < 128 ? White : Black;
            alpha[x] = px[3];
        }
    }
    return p;
}

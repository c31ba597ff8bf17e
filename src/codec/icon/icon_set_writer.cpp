/*
 * Builds a multi-image icon or cursor file in memory, and the list of images that goes into one.
 * The designSet functions scale one design and its hot spot to each size asked for; iconSetBytes
 * encodes every image, then writes the directory, the entries and the encoded images in the same
 * order. Encoding comes before the directory because each entry states its image's length and
 * offset.
 */
#include "codec/icon/icon_set_writer.h"

#include "codec/bytes/byte_writer.h"
#include "codec/icon/icon_format.h"
#include "codec/picture/png_encoder.h"
#include "codec/scale/set_scaling.h"

#include <vector>

namespace {

// Bitmap header, colour rows and mask rows of one image.
Bytes dibBytes(const MaskedPicture& p) {
    const int n = p.side();
    const std::size_t colourRow = rowLength(static_cast<std::uint64_t>(n), 32);
    const std::size_t maskRow = rowLength(static_cast<std::uint64_t>(n), 1);
    // A side of 48 gives colour rows of 192 bytes and mask rows of 6 bytes padded to 8, so 200 *
    // 48 = 9600 bytes.
    const std::size_t rows = (colourRow + maskRow) * static_cast<std::size_t>(n);
    Bytes out;
    out.reserve(BitmapInfoHeader::Size + rows);
    ByteWriter w(out);
    BitmapInfoHeader h;
    h.width = n;
    // The header's height counts the colour rows and the mask rows together.
    h.height = 2 * n;
    h.bitCount = 32;
    h.imageSize = static_cast<std::uint32_t>(rows);
    putBitmapInfoHeader(w, h);
    // B, G, R, A in a little-endian word.
    const bool ownAlpha = !p.alpha.empty();
    std::vector<std::uint32_t> row(static_cast<std::size_t>(n));
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const Colour c = p.colours.at(x, y);
            // Without an alpha of its own, a transparent pixel is stored as four zero bytes
            // whatever colour it had; with one, the colour is kept even where alpha is 0.
            row[static_cast<std::size_t>(x)] =
                !ownAlpha && p.transparent(x, y) ? 0
                                                 : std::uint32_t{alphaAt(p, x, y)} << 24 |
                                                       static_cast<std::uint32_t>(redOf(c)) << 16 |
                                                       static_cast<std::uint32_t>(greenOf(c)) << 8 |
                                                       static_cast<std::uint32_t>(blueOf(c));
        }
        w.u32s(row);
    }
    for (int y = n - 1; y >= 0; --y) {
        const std::size_t rowAt = out.size();
        // The new mask row starts as zeros, so opaque pixels and the padding need no write and
        // bits are only ORed in: x = 10 sets 0x20 in the row's second byte.
        out.resize(rowAt + maskRow, 0);
        for (int x = 0; x < n; ++x)
            if (p.transparent(x, y))
                out[rowAt + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
    return out;
}

} // namespace

Bytes iconSetBytes(std::span<const SetImage> images, OutputKind kind) {
    std::vector<Bytes> resources;
    resources.reserve(images.size());
    for (const SetImage& image : images)
        resources.push_back(image.png ? encodePng(image.picture) : dibBytes(image.picture));

    Bytes out;
    ByteWriter w(out);
    IconDirectory d;
    const bool cursor = kind == OutputKind::CursorSet;
    d.type = cursor ? 2 : 1;
    d.count = static_cast<std::uint16_t>(images.size());
    putDirectory(w, d);
    // The first image follows the last entry: with two images that is 6 + 2 * 16 = 38. If the
    // first is a 16-pixel bitmap of 40 + 1088 = 1128 bytes, the second starts at 1166.
    std::size_t offset = IconDirectory::Size + IconDirEntry::Size * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int n = images[i].picture.side();
        IconDirEntry e;
        e.width = e.height = static_cast<std::uint8_t>(n == 256 ? 0 : n);
        if (cursor) {
            // A cursor's entry keeps the hot spot in the two fields that hold planes and bit count
            // in an icon's.
            e.planes = static_cast<std::uint16_t>(images[i].hotSpot.x);
            e.bitCount = static_cast<std::uint16_t>(images[i].hotSpot.y);
        } else {
            e.planes = 1;
            e.bitCount = 32;
        }
        e.bytesInRes = static_cast<std::uint32_t>(resources[i].size());
        e.imageOffset = static_cast<std::uint32_t>(offset);
        putDirEntry(w, e);
        offset += resources[i].size();
    }
    for (const Bytes& r : resources)
        w.bytes(r);
    return out;
}

std::vector<SetImage> designSet(const Bitmap& design, std::span<const int> sizes, HotSpot hotSpot) {
    return designSet(maskedDesign(design), sizes, hotSpot);
}

std::vector<SetImage> designSet(const MaskedPicture& design, std::span<const int> sizes,
                                HotSpot hotSpot) {
    std::vector<SetImage> set;
    set.reserve(sizes.size());
    for (const int size : sizes)
        set.push_back({scaledPicture(design, size), scaledHotSpot(hotSpot, size), size == 256});
    return set;
}

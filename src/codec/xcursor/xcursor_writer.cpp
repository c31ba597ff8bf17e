/*
 * Lays out X cursor files in memory, and for a single picture can also put the file on disk. A
 * lone 32 x 32 picture is written straight through with fixed offsets. Sets are first scaled where
 * needed, wrapped as a list of images with their hot spots, and passed to the general writer,
 * which also serves animations. That writer emits the whole table before any image chunk, so the
 * offsets it works out in advance must match the bytes that follow.
 */
#include "codec/xcursor/xcursor_writer.h"

#include "codec/bytes/byte_writer.h"
#include "codec/scale/set_scaling.h"
#include "files/write.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int Side = 32;

// Opaque pixels keep their colour; with alpha 0 or 255 only, premultiplying
// changes nothing but the transparent ones, which are all zero.
std::uint32_t opaqueArgb(Colour c) {
    return 0xFF000000u | static_cast<std::uint32_t>(redOf(c)) << 16 |
           static_cast<std::uint32_t>(greenOf(c)) << 8 | static_cast<std::uint32_t>(blueOf(c));
}

std::uint32_t argb(Colour c) {
    return c == TransparentColor ? 0 : opaqueArgb(c);
}

// A pixel of a picture with an alpha of its own, each colour premultiplied
// by it and rounded to nearest.
std::uint32_t premultipliedArgb(Colour c, std::uint32_t a) {
    // Adding 127 before dividing by 255 rounds to nearest: a colour value of 200 at alpha 128
    // gives (25600 + 127) / 255 = 100. No result exceeds the alpha, as premultiplied pixels
    // require.
    auto times = [a](int v) { return (static_cast<std::uint32_t>(v) * a + 127) / 255; };
    return a << 24 | times(redOf(c)) << 16 | times(greenOf(c)) << 8 | times(blueOf(c));
}

// Transparency comes from the picture's alpha or mask, never from its colour, so an opaque pixel
// that happens to be TransparentColor stays opaque here, unlike in argb.
std::uint32_t pixelOf(const MaskedPicture& p, int x, int y) {
    if (!p.alpha.empty())
        return premultipliedArgb(p.colours.at(x, y), alphaAt(p, x, y));
    return p.transparent(x, y) ? 0 : opaqueArgb(p.colours.at(x, y));
}

// Pulls a coordinate to the nearest one in the 32 x 32 image before the unsigned cast: -3 becomes
// 0 and 40 becomes 31.
std::uint32_t inside(int v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0, Side - 1));
}

} // namespace

Bytes xcursorBytes(const Bitmap& image, HotSpot hotSpot) {
    using namespace xcursor_layout;
    Bytes out;
    out.reserve(FileLength);
    ByteWriter w(out);
    w.bytes(ByteView(reinterpret_cast<const std::uint8_t*>("Xcur"), 4));
    w.u32(static_cast<std::uint32_t>(FileHeaderSize));
    w.u32(0x00010000); // version 1.0
    w.u32(1);          // table entries
    w.u32(ImageType);
    w.u32(NominalSize);
    w.u32(static_cast<std::uint32_t>(ImageAt));
    w.u32(static_cast<std::uint32_t>(ImageHeaderSize));
    w.u32(ImageType);
    w.u32(NominalSize);
    w.u32(1); // image version
    w.u32(Side);
    w.u32(Side);
    w.u32(inside(hotSpot.x));
    w.u32(inside(hotSpot.y));
    w.u32(0); // delay: a still cursor
    std::array<std::uint32_t, Side> row;
    for (int y = 0; y < Side; ++y) {
        // A picture smaller than 32 x 32 is padded with transparent pixels at the right and
        // bottom; a larger one loses what lies beyond.
        for (int x = 0; x < Side; ++x)
            row[static_cast<std::size_t>(x)] = image.contains(x, y) ? argb(image.at(x, y)) : 0;
        w.u32s(row);
    }
    return out;
}

std::optional<KilnError> WriteXCursorFile(const std::string& path, const Bitmap& image,
                                          HotSpot hotSpot) {
    return fileio::replaceFile(path, xcursorBytes(image, hotSpot));
}

Bytes xcursorSetBytes(const Bitmap& design, std::span<const int> sizes, HotSpot hotSpot) {
    std::vector<MaskedPicture> images;
    images.reserve(sizes.size());
    for (const int size : sizes)
        images.push_back(scaledDesign(design, size));
    return xcursorSetBytes(images, hotSpot);
}

Bytes xcursorSetBytes(std::span<const MaskedPicture> images, HotSpot hotSpot) {
    // Clamping happens in design pixels, before scaling. The largest coordinate, 31, then lands
    // inside every size: floor(31 * 48 / 32) = 46 at 48, and 15 at 16.
    const HotSpot h{static_cast<int>(inside(hotSpot.x)), static_cast<int>(inside(hotSpot.y))};
    std::vector<XCursorImage> list;
    list.reserve(images.size());
    for (const MaskedPicture& image : images)
        list.push_back({image.side(), image, scaledHotSpot(h, image.side()), 0});
    return xcursorImagesBytes(list);
}

Bytes xcursorImagesBytes(std::span<const XCursorImage> images) {
    using namespace xcursor_layout;
    Bytes out;
    ByteWriter w(out);
    w.bytes(ByteView(reinterpret_cast<const std::uint8_t*>("Xcur"), 4));
    w.u32(static_cast<std::uint32_t>(FileHeaderSize));
    w.u32(0x00010000); // version 1.0
    w.u32(static_cast<std::uint32_t>(images.size()));
    // The first chunk starts right after the table, so its offset depends on the number of images:
    // with two it is 16 + 2 * 12 = 40.
    std::size_t at = FileHeaderSize + TocEntrySize * images.size();
    for (const XCursorImage& image : images) {
        const auto side = static_cast<std::size_t>(image.picture.side());
        w.u32(ImageType);
        w.u32(static_cast<std::uint32_t>(image.nominalSize));
        w.u32(static_cast<std::uint32_t>(at));
        // Must equal what the second loop writes for this image: nine 32-bit header fields and
        // four bytes a pixel. After a 32 x 32 image at 40 the next chunk starts at 40 + 36 + 4096
        // = 4172.
        at += ImageHeaderSize + 4 * side * side;
    }
    for (const XCursorImage& image : images) {
        const int side = image.picture.side();
        const auto n = static_cast<std::uint32_t>(side);
        w.u32(static_cast<std::uint32_t>(ImageHeaderSize));
        w.u32(ImageType);
        w.u32(static_cast<std::uint32_t>(image.nominalSize));
        w.u32(1); // image version
        w.u32(n);
        w.u32(n);
        // The limit is this image's own side, not 32, since the hot spot is already in its pixels.
        // A side of 0 would give clamp an upper bound below its lower one, so pictures must not be
        // empty.
        w.u32(static_cast<std::uint32_t>(std::clamp(image.hotSpot.x, 0, side - 1)));
        w.u32(static_cast<std::uint32_t>(std::clamp(image.hotSpot.y, 0, side - 1)));
        w.u32(image.delayMs);
        std::vector<std::uint32_t> row(static_cast<std::size_t>(side));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                row[static_cast<std::size_t>(x)] = pixelOf(image.picture, x, y);
            w.u32s(row);
        }
    }
    return out;
}

/*
 * Splits the picture into a colour image and a mask, has secondPassBytes lay out the whole file,
 * then overwrites its leading records to make it a cursor with a hot spot.
 */
#include "codec/icon/cursor_writer.h"

#include "codec/bytes/byte_writer.h"
#include "codec/icon/icon_writer.h"

#include <algorithm>

namespace {
constexpr int Side = 32;
} // namespace

Bytes standardCursorBytes(const Bitmap& image, HotSpot hotSpot) {
    Bitmap colours(Side, Side, Black);
    Bitmap mask(Side, Side, Black);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            if (!image.contains(x, y))
                continue;
            const Colour c = image.at(x, y);
            if (c == TransparentColor)
                mask.at(x, y) = White;
            else
                colours.at(x, y) = c;
        }
    Bytes file = secondPassBytes(colours, mask);

    IconDirectory directory = FixedIconHeader.directory;
    directory.type = 2;
    IconDirEntry entry = FixedIconHeader.entry;
    // Clamping keeps a negative value from wrapping in 16 bits: -1 becomes 0, 40 becomes 31.
    entry.planes = static_cast<std::uint16_t>(std::clamp(hotSpot.x, 0, Side - 1));
    entry.bitCount = static_cast<std::uint16_t>(std::clamp(hotSpot.y, 0, Side - 1));
    Bytes header;
    ByteWriter w(header);
    putDirectory(w, directory);
    putDirEntry(w, entry);
    // Replaces just the first 22 bytes (6 + 16), so the image data stays where it was.
    std::copy(header.begin(), header.end(), file.begin());
    return file;
}

// One-image icon files laid out byte by byte, for the reader's tests: the
// directory's size bytes and the bitmap header's size set independently.
#pragma once

#include "files/bytes.h"
#include "surface/colour.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace hand_made {

struct Le {
    Bytes b;
    Le& u8(unsigned v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Le& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8); }
    Le& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
};

inline Colour colourAt(int x, int y) {
    return RGB((3 * x + y) % 256, (x * y) % 256, (200 + 7 * y) % 256);
}

inline bool clearAt(int x, int y) {
    return (x + 2 * y) % 9 == 0;
}

// One 32-bit image (alpha 0 where clear, 255 elsewhere) or one 24-bit image
// (transparency in the mask alone), w x h, behind a directory entry that says
// dirW x dirH. `keep` cuts the image's data to that many bytes.
inline Bytes iconFile(int w, int h, int bpp, int dirW, int dirH,
                      std::size_t keep = std::numeric_limits<std::size_t>::max()) {
    const std::size_t colourRow = (static_cast<std::size_t>(w) * bpp + 31) / 32 * 4;
    const std::size_t maskRow = (static_cast<std::size_t>(w) + 31) / 32 * 4;
    Le image;
    image.u32(40).u32(w).u32(2 * h).u16(1).u16(bpp).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const Colour c = colourAt(x, y);
            image.u8(blueOf(c)).u8(greenOf(c)).u8(redOf(c));
            if (bpp == 32)
                image.u8(clearAt(x, y) ? 0 : 255);
        }
        for (std::size_t pad = static_cast<std::size_t>(w) * bpp / 8; pad < colourRow; ++pad)
            image.u8(0);
    }
    for (int y = h - 1; y >= 0; --y)
        for (std::size_t byte = 0; byte < maskRow; ++byte) {
            unsigned bits = 0;
            for (int k = 0; k < 8; ++k) {
                const int x = static_cast<int>(byte) * 8 + k;
                if (x < w && clearAt(x, y))
                    bits |= 0x80u >> k;
            }
            image.u8(bits);
        }
    if (keep < image.b.size())
        image.b.resize(keep);
    Le file;
    file.u16(0).u16(1).u16(1);
    file.u8(dirW).u8(dirH).u8(0).u8(0).u16(1).u16(bpp);
    file.u32(static_cast<std::uint32_t>(image.b.size())).u32(22);
    file.b.insert(file.b.end(), image.b.begin(), image.b.end());
    return file.b;
}

} // namespace hand_made

// PNG files built byte by byte for the decoder tests, apart from our own
// encoder: big-endian numbers and chunks with their CRC.
#pragma once

#include "files/bytes.h"

#include <zlib.h>

#include <cstdint>

namespace png_chunks {

inline void putBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data and the CRC of type and data.
inline void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    putBe32(out, static_cast<std::uint32_t>(crc));
}

} // namespace png_chunks

// Icon, cursor and animated cursor files built byte by byte for the tests of
// what hostile directories cost: solid PNG streams made with zlib alone
// (valid, of a colour type and depth PNG does not allow, or cut short so that
// they fail only once nearly all is inflated), directories whose entries
// point wherever the test says, and .ani files of given frames.
// tests/fuzz/make_hostile.py makes the same shapes for the fuzz seeds and
// bench/amplify_bench.sh.
#pragma once

#include "files/bytes.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace amplifying {

inline void putBig32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<std::uint8_t>(v >> s));
}

inline void putLittle(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void pngChunk(Bytes& out, const char* kind, const Bytes& data) {
    Bytes typed(kind, kind + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), typed.begin(), typed.end());
    putBig32(out,
             static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A side x side PNG of zero samples (black, transparent where it has alpha).
// `cut` bytes are left off the end of its compressed data, and its IEND with
// them, so that it fails only at its end.
inline Bytes solidPng(int side, int colourType = 6, int depth = 8, std::size_t cut = 0) {
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::size_t rowBytes =
        1 + static_cast<std::size_t>(side) * channels * (depth > 8 ? 2 : 1);
    const Bytes raw(rowBytes * static_cast<std::size_t>(side), 0);
    uLongf packedSize = compressBound(raw.size());
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), raw.size(), 9);
    packed.resize(packedSize - cut);
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBig32(ihdr, static_cast<std::uint32_t>(side));
    putBig32(ihdr, static_cast<std::uint32_t>(side));
    ihdr.insert(ihdr.end(),
                {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
    pngChunk(out, "IHDR", ihdr);
    pngChunk(out, "IDAT", packed);
    if (cut == 0)
        pngChunk(out, "IEND", {});
    return out;
}

// An icon (kind 1) or cursor (kind 2) file holding `blocks`, whose directory
// entry i points at blocks[refs[i]] (hot spot 1,1 in a cursor).
inline Bytes iconFile(const std::vector<Bytes>& blocks, const std::vector<std::size_t>& refs,
                      int kind = 2) {
    std::vector<std::uint32_t> offsets;
    std::uint32_t at = static_cast<std::uint32_t>(6 + 16 * refs.size());
    for (const Bytes& b : blocks) {
        offsets.push_back(at);
        at += static_cast<std::uint32_t>(b.size());
    }
    Bytes out;
    putLittle(out, 0, 2);
    putLittle(out, static_cast<std::uint32_t>(kind), 2);
    putLittle(out, static_cast<std::uint32_t>(refs.size()), 2);
    for (const std::size_t r : refs) {
        putLittle(out, 0, 4); // sizes, colours, reserved
        putLittle(out, 1, 2);
        putLittle(out, 1, 2);
        putLittle(out, static_cast<std::uint32_t>(blocks[r].size()), 4);
        putLittle(out, offsets[r], 4);
    }
    for (const Bytes& b : blocks)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

// `count` entries all pointing at `block`.
inline Bytes sharedEntries(const Bytes& block, std::size_t count, int kind = 2) {
    return iconFile({block}, std::vector<std::size_t>(count, 0), kind);
}

inline void riffChunk(Bytes& out, const char* kind, const Bytes& data) {
    out.insert(out.end(), kind, kind + 4);
    putLittle(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2)
        out.push_back(0);
}

// An .ani of `frames` in order, each shown for `rate` jiffies.
inline Bytes aniFile(const std::vector<Bytes>& frames, std::uint32_t rate = 6) {
    Bytes anih;
    for (const std::uint32_t v :
         {36u, static_cast<std::uint32_t>(frames.size()), static_cast<std::uint32_t>(frames.size()),
          0u, 0u, 0u, 0u, rate, 1u})
        putLittle(anih, v, 4);
    Bytes fram{'f', 'r', 'a', 'm'};
    for (const Bytes& f : frames)
        riffChunk(fram, "icon", f);
    Bytes body{'A', 'C', 'O', 'N'};
    riffChunk(body, "anih", anih);
    riffChunk(body, "LIST", fram);
    Bytes out;
    riffChunk(out, "RIFF", body);
    return out;
}

} // namespace amplifying

// The metafile header check and the play stream built from what it accepts,
// under libFuzzer. The stream must itself be a well-formed metafile: a
// standard header whose size is the stream's, records that tile it exactly,
// and the end record last.
#include "codec/picture/metafile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::uint32_t get32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool wellFormed(const Bytes& s) {
    if (s.size() < 18 || s.size() % 2 != 0 || !looksLikeMetafile(s) || get32(s, 6) != s.size() / 2)
        return false;
    std::size_t at = 18;
    while (s.size() - at >= 6) {
        const std::uint32_t words = get32(s, at);
        if (words < 3 || words > (s.size() - at) / 2)
            return false;
        at += std::size_t{words} * 2;
        if (words == 3 && s[at - 2] == 0 && s[at - 1] == 0)
            return at == s.size();
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    std::string fault;
    const bool recognised = looksLikeMetafile(bytes);
    const std::optional<MetafileLayout> m = readMetafileLayout(bytes, fault);
    if (!m)
        return 0;
    if (!recognised || m->width < 1 || m->height < 1 || m->width > MaxPictureSide ||
        m->height > MaxPictureSide || m->recordsEnd > size)
        __builtin_trap();
    for (bool onBlack : {false, true}) {
        const Bytes stream =
            metafilePlayStream(bytes, *m, std::min(m->width, 32), std::min(m->height, 32), onBlack);
        if (!wellFormed(stream))
            __builtin_trap();
    }
    return 0;
}

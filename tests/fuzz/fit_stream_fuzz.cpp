// libFuzzer entry for kilnconv --fit's streamed path: PNG, BMP, JPEG and GIF
// decoded row by row straight into the box filter, at sizes that shrink and
// enlarge.
#include "codec/picture/fit_stream.h"
#include "codec/picture/kept_picture.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<int, 4> Sizes = {1, 16, 33, 256};
    const ByteSource source(ByteView(data, size));
    try {
        const auto squares = fitStreamed(source, Sizes);
        if (!squares)
            return 0;
        if (squares->size() != Sizes.size())
            __builtin_trap();
        for (std::size_t k = 0; k < Sizes.size(); ++k) {
            const MaskedPicture& p = (*squares)[k];
            if (p.colours.width() != Sizes[k] || p.colours.height() != Sizes[k] ||
                p.mask.width() != Sizes[k] || p.mask.height() != Sizes[k])
                __builtin_trap();
        }
    } catch (const DecodeFault&) {
    }
    return 0;
}

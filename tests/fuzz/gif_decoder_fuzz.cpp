// libFuzzer entry for the decoder of GIF through giflib.
#include "codec/picture/gif_decoder.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSource source(ByteView(data, size));
    return fuzzDecoder([&] { return decodeGif(source, FuzzKeep); });
}

// libFuzzer entry for the decoder of JPEG through libjpeg-turbo.
#include "codec/picture/jpeg_decoder.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSource source(ByteView(data, size));
    return fuzzDecoder([&] { return decodeJpeg(source, FuzzKeep); });
}

// libFuzzer entry for the icon reader: any bytes must give an image or an
// error, never a crash, an overflow or an unbounded allocation.
#include "codec/icon/icon_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KilnError error;
    const std::optional<IconImage> icon = ReadIcon(ByteView(data, size), "fuzz.ico", error);
    if (icon) {
        const Bitmap picture = icon->picture();
        if (picture.width() != icon->width() || picture.height() > MaxIconDimension ||
            icon->mask.width() != icon->width() || icon->mask.height() != icon->height())
            __builtin_trap();
    }
    return 0;
}

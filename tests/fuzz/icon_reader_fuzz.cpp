// libFuzzer entry for the icon reader: any bytes must give an image or an
// error, never a crash, an overflow or an unbounded allocation.
#include "codec/icon_reader.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt's PNG reader reports damaged data on the console; the fuzzer feeds
    // nothing else.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KilnError error;
    const std::optional<IconImage> icon = ReadIcon(ByteView(data, size), "fuzz.ico", error);
    if (icon) {
        const Bitmap picture = icon->picture();
        if (picture.width() != icon->width() || picture.height() > MaxIconDimension)
            __builtin_trap();
    }
    return 0;
}

// libFuzzer entry for the animated cursor reader: any bytes must give a
// cursor whose steps all name frames that read, or an error; never a crash,
// an overflow or an allocation beyond the file and its bounds. A cursor that
// reads is written again and must read back with the same steps.
#include "codec/icon/animated_cursor.h"
#include "codec/icon/icon_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KilnError error;
    const std::optional<AnimatedCursor> cursor =
        ReadAnimatedCursor(ByteView(data, size), "fuzz.ani", error);
    if (!cursor)
        return 0;
    if (cursor->frames.empty() || cursor->steps() == 0 ||
        (!cursor->rates.empty() && cursor->rates.size() != cursor->steps()))
        __builtin_trap();
    for (std::size_t s = 0; s < cursor->steps(); ++s)
        if (cursor->frameOfStep(s) >= cursor->frames.size())
            __builtin_trap();
    const std::optional<AnimatedCursor> again =
        ReadAnimatedCursor(animatedCursorBytes(*cursor), "again.ani", error);
    if (!again || again->frames != cursor->frames || again->steps() != cursor->steps())
        __builtin_trap();
    for (std::size_t s = 0; s < cursor->steps(); ++s)
        if (again->frameOfStep(s) != cursor->frameOfStep(s) ||
            again->jiffiesOfStep(s) != cursor->jiffiesOfStep(s))
            __builtin_trap();
    return 0;
}

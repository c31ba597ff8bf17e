// libFuzzer entry for the reader of program resources: any bytes must give an
// icon, no icon or an error, never a crash, an overflow or an unbounded
// allocation.
#include "codec/program/pe_resources.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSource source(ByteView(data, size));
    KilnError error;
    const std::optional<ProgramIconGroup> group = FindProgramIconGroup(source, "fuzz.exe", error);
    if (group && group->iconFile.size() > MaxProgramIconBytes + (1u << 20))
        __builtin_trap();
    if (group && !group->iconFile.empty()) {
        const std::optional<IconImage> icon = ReadIcon(group->iconFile, "fuzz.exe", error);
        if (icon && icon->picture().width() != icon->width())
            __builtin_trap();
    }
    return 0;
}

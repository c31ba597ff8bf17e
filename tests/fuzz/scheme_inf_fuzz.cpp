// libFuzzer entry for the scheme .inf reader: any bytes, in UTF-16 or in
// single bytes, must give a scheme or nothing; never a crash, an overflow or
// a hang. Every file name it gives is the last part of a path, trimmed, and
// shown in a message as a bounded, escaped name.
#include "files/shown_name.h"
#include "theme/scheme_inf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<SchemeFiles> scheme = readSchemeInf(infText(ByteView(data, size)));
    if (!scheme)
        return 0;
    for (const std::string& file : scheme->files) {
        if (file.find_first_of("\\/") != std::string::npos)
            __builtin_trap();
        if (!file.empty() && (file.front() == ' ' || file.back() == ' ' || file.front() == '\t' ||
                              file.back() == '\t'))
            __builtin_trap();
        const std::string shown = fileio::shownName(file);
        if (shown.size() > fileio::ShownNameBytes || fileio::printable(shown) != shown)
            __builtin_trap();
    }
    return 0;
}

// What every decoder under libFuzzer must give for any bytes: a picture of
// the size it reports, cut to the kept corner, or a fault; never a crash, an
// overflow, a hang or an allocation that grows with the picture.
#pragma once

#include "codec/picture/kept_picture.h"

#include <algorithm>

constexpr int FuzzKeep = 32;

inline void checkKept(const KeptPicture& p) {
    const bool sized = p.colours.width() == std::min(p.width, FuzzKeep) &&
                       p.colours.height() == std::min(p.height, FuzzKeep) &&
                       p.mask.width() == p.colours.width() &&
                       p.mask.height() == p.colours.height() && p.width > 0 && p.height > 0;
    if (!sized)
        __builtin_trap();
}

template <typename Decode> int fuzzDecoder(Decode decode) {
    try {
        checkKept(decode());
    } catch (const DecodeFault&) {
    }
    return 0;
}

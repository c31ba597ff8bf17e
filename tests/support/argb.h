// A picture's pixel as the readers of cursor files hand it back (libXcursor's
// images, Windows' loader drawn over nothing): 0xAARRGGBB, 0 where the
// picture is transparent, opaque with its own colour elsewhere.
#pragma once

#include "surface/colour.h"

#include <cstdint>

inline std::uint32_t argbOf(Colour c) {
    if (c == TransparentColor)
        return 0;
    return 0xFF000000u | static_cast<std::uint32_t>(redOf(c)) << 16 |
           static_cast<std::uint32_t>(greenOf(c)) << 8 | static_cast<std::uint32_t>(blueOf(c));
}
